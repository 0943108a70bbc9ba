/*
 * Hands out blocks of instance ids under one mutex. nextBlock walks candidate bases from m_next in
 * BlockSize steps, wrapping from near LastBase back to FirstBase. It takes the first base whose
 * block holds no fixed id and no id counted in m_registered. retain and release keep a count per
 * id, and an id is busy while its count is above zero.
 */
#include "Deep_Layer/InstanceIdAllocator.h"

#include "Deep_Layer/QuoteInstanceIds.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(instanceIdLog, "qovan.quote.instanceids")

namespace {
// Reply models keep the instance id in 32 signed bits.
constexpr long LargestId = 0x7FFFFFFF;

bool holdsFixedId(long first, long last)
{
    // This needs QuoteInstanceIds::Fixed sorted in ascending order. The first fixed id not below
    // first lies in the block only when it is at most last.
    const auto* fixed = std::lower_bound(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(), first);
    return fixed != QuoteInstanceIds::Fixed.end() && *fixed <= last;
}
}

InstanceIdAllocator& InstanceIdAllocator::sharedInstance()
{
    static auto* allocator = new InstanceIdAllocator;
    return *allocator;
}

long InstanceIdAllocator::nextBlock()
{
    std::lock_guard lock(m_mutex);
    long base = m_next;
    // The first wrap may only leave a seed outside the range; the second has seen every block.
    for (int wraps = 0; wraps < 2;) {
        const long next = following(base);
        if (isFree(base)) {
            m_next = next;
            return base;
        }
        // A wrap is seen when following() returns a smaller base. Example: base 1,899,968 is above
        // LastBase - BlockSize (1,899,935), so the next base is 1,000,000 and wraps becomes 1.
        wraps += next < base ? 1 : 0;
        base = next;
    }
    qCCritical(instanceIdLog) << "no free block of instance ids is left";
    return -1;
}

void InstanceIdAllocator::retain(long id)
{
    std::lock_guard lock(m_mutex);
    ++m_registered[id];
}

void InstanceIdAllocator::release(long id)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_registered.find(id);
    // Releasing an id that was never retained changes nothing. The entry is erased once its count
    // reaches zero.
    if (found != m_registered.end() && --found->second <= 0)
        m_registered.erase(found);
}

bool InstanceIdAllocator::isRegistered(long id) const
{
    std::lock_guard lock(m_mutex);
    return m_registered.count(id) != 0;
}

void InstanceIdAllocator::setNextBase(long base)
{
    std::lock_guard lock(m_mutex);
    m_next = base;
}

bool InstanceIdAllocator::isFree(long base) const
{
    // Rejects a block that starts below 1 or would run past LargestId. This also covers a seed set
    // through setNextBase outside the range.
    if (base < 1 || base > LargestId - (BlockSize - 1))
        return false;
    const long last = base + BlockSize - 1;
    if (holdsFixedId(base, last))
        return false;
    const auto registered = m_registered.lower_bound(base);
    // The first registered id at or after base decides the result: the block is busy when that id
    // is at most last.
    return registered == m_registered.end() || registered->first > last;
}

long InstanceIdAllocator::following(long base)
{
    // Example: from 1,000,000 the next base is 1,000,064.
    return base > LastBase - BlockSize ? FirstBase : base + BlockSize;
}
