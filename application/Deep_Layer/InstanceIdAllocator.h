#pragma once

#include <map>
#include <mutex>

// Hands out the instance ids of requesters without a fixed id, as blocks of BlockSize
// consecutive ids (callers add small offsets, one per market and the like). Bases come from
// FirstBase..LastBase and wrap there, so twice any id of a block stays clear of every block and
// below the fixed status-bar ids. A block never holds a fixed id (QuoteInstanceIds::Fixed), an id
// still registered with a data service, or an id below 1 (0 is the instance of pushed data).
//
// Contract: thread-safe. Data services report each id when its first requester registers and
// when its last one goes (retain/release, counted per id). There is one allocator for the
// process, reached through QVTools::longFromTimeStamp().
class InstanceIdAllocator
{
public:
    static constexpr long BlockSize = 64;
    static constexpr long FirstBase = 1'000'000;
    static constexpr long LastBase = 1'899'999;

    static InstanceIdAllocator& sharedInstance();

    // The base of a fresh block, or -1 when no block of the whole range is free.
    long nextBlock();

    void retain(long id);
    void release(long id);
    bool isRegistered(long id) const;

    // Tests only: the next block is looked for from this base, which may lie outside the range.
    void setNextBase(long base);

private:
    bool isFree(long base) const;
    static long following(long base);

    mutable std::mutex m_mutex;
    long m_next = FirstBase;
    std::map<long, int> m_registered;
};
