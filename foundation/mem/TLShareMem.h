#pragma once
// Named and private blocks of System V shared memory.
//
// A block is one segment whose first 12 bytes are its head: the usable size (64-bit, segment
// size - 12), the head length 12 and the bytes FA FB FC; the caller's address lies right behind
// the head. Segments come in whole pages of 4096 bytes, are made with mode 0600, and are attached
// only when the calling user both owns and created them.
//
// A name maps to a number in the per-user key store (registry key TL_SHAREMEM_KEY_PATH: the
// counter TL_SHAREMEM_COUNTER, 1024 at first, and one value per name), and a number to the System
// V key TL_ShareMemSystemKey. New names get counter + 1, normally 1025, 1026, ...; a number
// whose key is already taken by a segment that is not the store's is passed over. Numbers end at
// 65535: after that no new name can be given a block. Every named call holds the store's lock
// file (flock on "sharememory.lock" in the registry folder) from the lookup until the store is
// flushed and a new segment has its head, so processes of the user never give one name two keys
// nor two names one key.
//
// Globals, in lock order: g_muSM (one TL_AllocShareMem of the process at a time), the lock file,
// g_mtMem (guards g_mapMem: start address -> segment id of every segment this process attached
// through TL_AllocShareMem). g_tlReg is the key store, reopened under the lock file at every named
// call so it sees what other processes flushed. TL_DeleteShareMem and TL_ShareMemSize take g_mtMem
// alone. Thread safety: any thread.

#include <functional>
#include <unordered_map>

#include "mem/TLAllocator.h"

namespace pendrel {

class CCriticalSection;
class CMutex;
class CTLRegistry;

inline constexpr char TL_SHAREMEM_KEY_PATH[] = "Software/QovanSoft/pendrel/sharememory";
inline constexpr char TL_SHAREMEM_COUNTER[] = "__alloc_key__";
inline constexpr unsigned int TL_SHAREMEM_FIRST_COUNTER = 1024;

// The address of the caller's bytes of a block of at least size bytes, or null on failure.
// With a name: size 0 attaches the name's existing block (null when the name has none, changing
// nothing); otherwise the name's existing block when it has at least size usable bytes, else a
// new segment (a name whose block is too small moves to a new number; the old segment goes when
// nobody is attached any more). Null or empty name: a new private block (size 0 gives null).
// Null also when the key store cannot be opened, read, written or give a number: nothing changes.
void* TL_AllocShareMem(unsigned long size, const char* name);
// Detaches a block of TL_AllocShareMem and removes its segment when no process remains attached.
// Anything else (null, a pool block, a block already deleted) changes nothing.
void TL_DeleteShareMem(void* p);
// The usable size of a block attached through TL_AllocShareMem; 0 for anything else.
unsigned long TL_ShareMemSize(void* p);

// The System V key of a key store number for the calling user:
// ((uid & 0x7FFF) << 16) | (number & 0xFFFF).
int TL_ShareMemSystemKey(unsigned int number);

// The segment steps. _OpenMem attaches the existing segment of key; _AllocMem makes the segment
// of key (IPC_PRIVATE: a new private one) with size bytes and mode 0600 when it is missing and
// attaches it. Both give the segment's start and id, or null when there is no such segment or it
// is not the caller's (owner or creator another user). _DeleteMem detaches the segment and removes
// it when no process remains attached.
void* _OpenMem(int key, int& id);
void* _AllocMem(unsigned long size, int key, int& id);
void _DeleteMem(void* address, int id);

using TLShareMemMap = std::unordered_map<void*, int, std::hash<void*>, std::equal_to<void*>,
                                         tlallocator<std::pair<void* const, int>>>;

extern CTLRegistry g_tlReg;
extern CMutex g_muSM;
extern TLShareMemMap g_mapMem;
extern CCriticalSection g_mtMem;

}  // namespace pendrel
