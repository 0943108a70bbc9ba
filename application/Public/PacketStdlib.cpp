/*
 * Passes straight through to the C library's malloc, free, memset, memcpy, memcmp and memmove,
 * except that a zero-size allocation gives null without calling malloc; srand does nothing, and
 * qv_time and qvrand each return a fixed number.
 */
#include "Public/PacketStdlib.h"

#include <cstdlib>
#include <cstring>

namespace qvcrypto {

void* MM_Malloc(std::size_t size) { return size == 0 ? nullptr : std::malloc(size); }

void MM_Free(void* block) { std::free(block); }

void* MM_Memset(void* block, int value, std::size_t length) { return std::memset(block, value, length); }

void* MM_Memcpy(void* target, const void* source, std::size_t length)
{
    return std::memcpy(target, source, length);
}

int MM_Memcmp(const void* first, const void* second, std::size_t length)
{
    return std::memcmp(first, second, length);
}

void* MM_Memmove(void* target, const void* source, std::size_t length)
{
    return std::memmove(target, source, length);
}

void srand() {}

long qv_time() { return 1000000000L; }

int qvrand() { return 12345; }

} // namespace qvcrypto
