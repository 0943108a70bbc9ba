#pragma once

#include <cstddef>

// The memory and random-number layer under the packet crypto functions. Every name stays inside
// the namespace: nothing here replaces the C library's own functions for the rest of the process.
namespace qvcrypto {

// No allocation for size 0 (returns null).
void* MM_Malloc(std::size_t size);
// Accepts null.
void MM_Free(void* block);
void* MM_Memset(void* block, int value, std::size_t length);
void* MM_Memcpy(void* target, const void* source, std::size_t length);
int MM_Memcmp(const void* first, const void* second, std::size_t length);
void* MM_Memmove(void* target, const void* source, std::size_t length);

// Stand-ins for the C library's seed, time and random functions. They are deliberately inert and
// nothing uses them: the crypto functions draw their randomness from OpenSSL.
void srand();
long qv_time();
int qvrand();

} // namespace qvcrypto
