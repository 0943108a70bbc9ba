/*
 * Checks QVTools request-value validation and instance-id allocation. longFromTimeStamp hands out
 * block bases from the shared InstanceIdAllocator and skips any block holding an id from
 * QuoteInstanceIds::Fixed or an id a requester registered through a data service. The allocator is
 * shared, so each test seeds it with setNextBase before taking blocks. Registrations keep their
 * ids taken only while the object lives.
 */
#include "Public/QVTools.h"

#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/QuoteInstanceIds.h"

#include "FakeDataService.h"
#include "RecordingRequester.h"

#include <gtest/gtest.h>
#include <QString>

#include <algorithm>

namespace {
using Value = QVTools::RequestValue;
constexpr long Block = InstanceIdAllocator::BlockSize;

// True when any fixed id lies in the half-open range base to base + Block.
bool holdsFixedId(long base)
{
    return std::any_of(QuoteInstanceIds::Fixed.begin(), QuoteInstanceIds::Fixed.end(),
                       [base](long id) { return id >= base && id < base + Block; });
}

// Each call to longFromTimeStamp takes the next free block and returns its base.
QList<long> takeBlocks(int count)
{
    QList<long> bases;
    for (int i = 0; i < count; ++i)
        bases.append(QVTools::longFromTimeStamp());
    return bases;
}

// Keeps a requester under each id for as long as it lives.
struct Registrations
{
    explicit Registrations(const QList<long>& ids)
    {
        for (long id : ids)
            service.writeTextData(QStringLiteral("id=1&instance=%1").arg(id), 10.0, &requester, id);
    }

    FakeDataService service;
    RecordingRequester requester;
};
}

TEST(QVTools, RequestValueSafety)
{
    struct Case
    {
        QString text;
        Value kind;
        bool safe;
    };
    // Empty or null text is never safe, nor are &, =, space, tab, NUL, CR, LF, U+3000 or DEL. A
    // comma is allowed in a whole value but not in a list element, and a non-ASCII letter passes.
    const Case cases[] = {
        {QStringLiteral("600000"), Value::Whole, true},
        {QStringLiteral("5,6,10"), Value::Whole, true},
        {QStringLiteral("USHA"), Value::ListElement, true},
        {QStringLiteral("浦"), Value::ListElement, true},
        {QString(), Value::Whole, false},
        {QStringLiteral(""), Value::ListElement, false},
        {QStringLiteral("60&0"), Value::Whole, false},
        {QStringLiteral("a=b"), Value::Whole, false},
        {QStringLiteral("60 0"), Value::Whole, false},
        {QStringLiteral("60\t0"), Value::Whole, false},
        {QString::fromUtf16(u"60\u00000", 4), Value::Whole, false},
        {QStringLiteral("60\r"), Value::Whole, false},
        {QStringLiteral("60\n"), Value::Whole, false},
        {QString::fromUtf16(u"60\u3000"), Value::Whole, false},
        {QString::fromUtf16(u"60\u007f"), Value::Whole, false},
        {QStringLiteral("60,0"), Value::ListElement, false},
        {QStringLiteral("60,0"), Value::Whole, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVTools::isSafeRequestValue(c.text, c.kind), c.safe) << c.text.toStdString();
}

TEST(QVTools, LongFromTimeStampSkipsFixedAndRegisteredIds)
{
    const long first = InstanceIdAllocator::FirstBase;
    // One id sits in block 0 and one at offset 63 of block 3; with the step of 64 shown in the
    // wrap test, that is block 3's last id.
    Registrations registered({first + 5, first + 3 * Block + 63});
    InstanceIdAllocator::sharedInstance().setNextBase(first);

    const QList<long> bases = takeBlocks(4);
    // Blocks 0 and 3 are skipped, so the four bases are blocks 1, 2, 4 and 5.
    EXPECT_EQ(bases, QList<long>({first + Block, first + 2 * Block, first + 4 * Block, first + 5 * Block}));
}

TEST(QVTools, LongFromTimeStampBlocksNeverOverlap)
{
    InstanceIdAllocator::sharedInstance().setNextBase(InstanceIdAllocator::FirstBase);
    // After sorting, neighbouring bases are at least Block apart, so no id belongs to two blocks.
    QList<long> bases = takeBlocks(5000);
    std::sort(bases.begin(), bases.end());
    for (qsizetype i = 1; i < bases.size(); ++i)
        ASSERT_GE(bases[i] - bases[i - 1], Block) << bases[i];
}

TEST(QVTools, LongFromTimeStampWrapsWithinTheRange)
{
    // Starting 100 below LastBase, LastBase - 100 and LastBase - 36 fit; the next step would pass
    // LastBase, so it wraps to FirstBase.
    InstanceIdAllocator::sharedInstance().setNextBase(InstanceIdAllocator::LastBase - 100);
    const QList<long> bases = takeBlocks(4);
    EXPECT_EQ(bases, QList<long>({InstanceIdAllocator::LastBase - 100, InstanceIdAllocator::LastBase - 36,
                                  InstanceIdAllocator::FirstBase, InstanceIdAllocator::FirstBase + Block}));
    // Twice an id stays clear of every block and below the fixed status-bar ids.
    EXPECT_LT(2 * (InstanceIdAllocator::LastBase + Block - 1), QuoteInstanceIds::StatusBarShanghaiIndex);
    EXPECT_GT(2 * InstanceIdAllocator::FirstBase, InstanceIdAllocator::LastBase + Block - 1);
}

TEST(QVTools, LongFromTimeStampFromAnySeedHoldsNoFixedOrRegisteredId)
{
    // Seeds near 4000001 make the allocator wrap; the taken ids follow each seed, plus one fixed
    // id at 1000100.
    for (long seed : {123L, 1000L, 9990L, 20000L, 4000001L - 70, 4000001L - 10, 4000001L}) {
        const QList<long> taken = {seed + 70, seed + 200, 1000100};
        Registrations registered(taken);
        InstanceIdAllocator::sharedInstance().setNextBase(seed);
        for (long base : takeBlocks(400)) {
            ASSERT_GE(base, 1) << seed;
            ASSERT_FALSE(holdsFixedId(base)) << seed << " " << base;
            for (long id : taken)
                ASSERT_FALSE(id >= base && id < base + Block) << seed << " " << base;
        }
    }
}

TEST(QVTools, LongFromTimeStampReusesIdsOnceTheirRequestersAreGone)
{
    const long first = InstanceIdAllocator::FirstBase;
    // Held through a unique_ptr so the registration can be destroyed halfway through the test.
    auto registered = std::make_unique<Registrations>(QList<long>{first});
    InstanceIdAllocator::sharedInstance().setNextBase(first);
    // The first block is taken, so the next block is returned.
    EXPECT_EQ(QVTools::longFromTimeStamp(), first + Block);

    registered.reset();
    InstanceIdAllocator::sharedInstance().setNextBase(first);
    // Once the requester is gone, the same first block is handed out again.
    EXPECT_EQ(QVTools::longFromTimeStamp(), first);
}

TEST(InstanceIdAllocator, AnswersMinusOneOnlyWhenEveryBlockIsTaken)
{
    InstanceIdAllocator allocator;
    // Retaining one id in every block leaves no free block.
    for (long base = InstanceIdAllocator::FirstBase; base <= InstanceIdAllocator::LastBase; base += Block)
        allocator.retain(base + 1);
    allocator.setNextBase(4000001 - 10);
    // With every block taken, nextBlock gives -1 even when started near the end of the range.
    EXPECT_EQ(allocator.nextBlock(), -1);

    // Freeing block 7's only id makes it the next answer after the search wraps.
    allocator.release(InstanceIdAllocator::FirstBase + 7 * Block + 1);
    EXPECT_EQ(allocator.nextBlock(), InstanceIdAllocator::FirstBase + 7 * Block);
}

TEST(InstanceIdAllocator, CountsRegistrationsPerId)
{
    InstanceIdAllocator allocator;
    // Registrations are counted: two retains need two releases. An extra release leaves no debt,
    // since one retain afterwards registers the id again.
    allocator.retain(1000010);
    allocator.retain(1000010);
    allocator.release(1000010);
    EXPECT_TRUE(allocator.isRegistered(1000010));
    allocator.release(1000010);
    allocator.release(1000010);
    EXPECT_FALSE(allocator.isRegistered(1000010));
    allocator.retain(1000010);
    EXPECT_TRUE(allocator.isRegistered(1000010));
}
