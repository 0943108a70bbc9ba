/*
 * Feeds the sector panel from one snapshot request and the sector's pushes. A snapshot sets the
 * head with "－" for a missing previous close or name, tells the delegate, fills both state columns
 * and marks the page as having data. A push updates the head and only the entries it carries.
 */
#include "BlockStockRightTopModel.h"

#include "BlockTopViewDidGetDataDelegate.h"

#include "Deep_Layer/QuoteInstanceIds.h"
#include "Deep_Layer/QuoteRecord.h"

using namespace Qt::StringLiterals;
using Column = IndexFamilyTopModel::Column;

namespace {
constexpr long Snapshot = QuoteInstanceIds::ChartPushAdd;
constexpr const char* SnapshotDataTypes = "5,55,10,7,6,8,9,13,49,1771976,19";
const QList<int> PushDataTypes = {5, 6, 7, 8, 9, 10, 13, 19, 49, 1771976};

// Pairs of entry index and id; pushes skip entry 0 because takePushHead already writes the
// previous close there.
const QList<std::pair<int, std::uint32_t>> SecondIds = {{0, 6}, {1, 7}, {2, 8}, {3, 9}};
const QList<std::pair<int, std::uint32_t>> PushSecondIds = {{1, 7}, {2, 8}, {3, 9}};
const QList<std::pair<int, std::uint32_t>> FourthIds = {{0, 13}, {1, 49}, {2, 7997896}, {3, 1771976}, {4, 19}};

}

BlockStockRightTopModel::BlockStockRightTopModel(const Services& services)
    : IndexFamilyTopModel(familyFacts({Snapshot}, PushDataTypes), services, Entries)
{
}

const std::vector<IndexFamilyTopModel::StateLabel>& BlockStockRightTopModel::stateLabels() const
{
    return sharedStateLabels();
}

void BlockStockRightTopModel::sendSnapshotRequests()
{
    write(u"id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=%4"_s.arg(Snapshot).arg(
              stockCode(), market(), QLatin1String(SnapshotDataTypes)),
          Snapshot);
}

void BlockStockRightTopModel::takeSnapshot(const QuoteRecord& record)
{
    takeSnapshotHead(record, u"－"_s);
    // After the head, so the delegate gets the name this snapshot set.
    tellDelegate();
    takeState(record, false);
    setPageHasData();
}

void BlockStockRightTopModel::takePush(const QuoteRecord& record)
{
    takePushHead(record);
    takeState(record, true);
}

void BlockStockRightTopModel::takeState(const QuoteRecord& record, bool isPush)
{
    takeEntries(Column::Second, isPush ? PushSecondIds : SecondIds, record, isPush);
    // Between the columns, once the high and low entries of this record are in place.
    computeAmplitude();
    takeEntries(Column::Fourth, FourthIds, record, isPush);
}

void BlockStockRightTopModel::tellDelegate()
{
    // Any delegate not of that type, or one already destroyed, is skipped; market "M" and code
    // "123" give link code "M123".
    if (auto* delegate = dynamic_cast<BlockTopViewDidGetDataDelegate*>(m_delegate.data()))
        delegate->getBlockTopViewDataWithLinkCode(market() + stockCode(), stockNameText());
}
