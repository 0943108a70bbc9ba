/*
 * Holds one stock's trade-by-trade list for a tick table and serves its cells.
 * requestForDealDetailData clears the rows and sends the snapshot and history requests, in the
 * member's order. receiveStuffData sends each reply, by its instance id or push packet type, to
 * takeHistory, takeSnapshot or takePush; replies for another stock are ignored. Once both first
 * replies are in, countReply marks the table filled, and redraws go through the m_reload callback
 * from then on. order and deleteOrder share one push subscription per stock through
 * PushSubscriptionHolders. cell maps a table row onto the newest held rows and formats it by the
 * member's rules.
 */
#include "TickListModel.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/PushSubscriptionHolders.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/Drawing/FenShiViewModel.h"
#include "Public/QVTools.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Field ids within a quote record.
constexpr std::uint32_t TimeId = 1;
constexpr std::uint32_t StockKeyId = 5;
constexpr std::uint32_t PriceId = 10;
constexpr std::uint32_t DirectionId = 12;
constexpr std::uint32_t DealCountId = 18;
constexpr std::uint32_t TradeVolumeId = 49;
constexpr std::uint32_t OpenInterestChangeId = 71;
// A value equal to this is the feed's no-value marker.
constexpr double NoValue = 4294967295.0;
// Trade direction codes; any other code is neutral and has no arrow.
constexpr int DirectionUp = 5;
constexpr int DirectionDown = 1;
// The request type whose data-type set createDataTypeWithRequestType builds for deal details.
constexpr int DealDetailRequest = 2;
// E.g. 12345 shares with a direction show as "12K↑"; 9999 stays "9999↑".
constexpr qint64 ThousandsFrom = 9999;
// Times compared as HHmm integers: 1500 is 15:00, 930 is 09:30.
constexpr int ClosingHHmm = 1500;
constexpr int OpeningHHmm = 930;
// Volume classes for the nature text: 0 is both ways, 1 to 3 the short side, 4 and up the long
// side.
constexpr int BothWaysClass = 0;
constexpr int LongClassFrom = 4;

// The lists' own no-value rule: the marker and an absent value count as 0.
double tickNumber(const QuoteRecord& row, std::uint32_t id)
{
    const QuoteValue* value = row.get(id);
    if (!value)
        return 0;
    const double number = value->toDouble();
    return number == NoValue ? 0 : number;
}

QString stockKeyOf(const QuoteRecord& record)
{
    const QuoteValue* value = record.get(StockKeyId);
    return value ? value->toText() : QString();
}

QColor directionColor(int direction)
{
    if (direction == DirectionUp)
        return QVTools::riseColor();
    if (direction == DirectionDown)
        return QVTools::fallColor();
    return QVTools::neutralColor();
}

QString arrowOf(int direction)
{
    if (direction == DirectionUp)
        return QStringLiteral("↑");
    if (direction == DirectionDown)
        return QStringLiteral("↓");
    return QString();
}

// Shanghai trades carry no deal count.
bool isShangHaiMarket(const QString& market)
{
    // E.g. "USHA" gives "SH".
    return market.mid(1, 2) == QLatin1String("SH");
}

// The value when the row holds one that is not the no-value marker.
std::optional<double> presentNumber(const QuoteRecord& row, std::uint32_t id)
{
    const QuoteValue* value = row.get(id);
    if (!value)
        return std::nullopt;
    const double number = value->toDouble();
    // Unlike tickNumber, absence stays visible to the caller, and a non-finite value also counts
    // as absent.
    if (!std::isfinite(number) || number == NoValue)
        return std::nullopt;
    return number;
}

qint64 rawInteger(const QuoteRecord& row, std::uint32_t id)
{
    const QuoteValue* value = row.get(id);
    const double number = value ? value->toDouble() : 0;
    return std::isfinite(number) ? qint64(number) : 0;
}

qint64 tickInteger(const QuoteRecord& row, std::uint32_t id)
{
    // The marker and an absent value give 0; any other value is truncated toward zero.
    return tickNumber(row, id) == 0 ? 0 : rawInteger(row, id);
}

int directionOf(const QuoteRecord& row)
{
    return int(rawInteger(row, DirectionId));
}

// The same trade as a history and a push give it: equal time, price, volume and deal count. Only
// a deal count tells a trade from a like one in the same second, so rows without one are never
// taken for the same.
bool isSameTrade(const QuoteRecord& one, const QuoteRecord& other)
{
    // Only the first row's count is tested for zero; the loop then requires the other row's count
    // to match it.
    if (tickNumber(one, DealCountId) == 0)
        return false;
    for (std::uint32_t id : {TimeId, PriceId, TradeVolumeId, DealCountId}) {
        if (tickNumber(one, id) != tickNumber(other, id))
            return false;
    }
    return true;
}

int hhmmInShanghai(const QuoteRecord& row)
{
    // E.g. a trade at 09:30 Shanghai time yields "0930", which becomes 930.
    return FenShiViewModel::getHHmmDateFromDoubleNumber(tickNumber(row, TimeId), QStringLiteral("USHA")).toInt();
}
}

// A null service takes the shared instance.
TickListModel::TickListModel(const TickListMember& member, MacDataService* dataService)
    : m_member(member), m_service(dataService ? dataService : &MacDataService::sharedInstance())
{
}

TickListModel::~TickListModel()
{
    // Lets the shared holders forget this model when it goes away.
    PushSubscriptionHolders::sharedInstance().forget(this);
}

bool TickListModel::canRequest() const
{
    return QVTools::isSafeRequestValue(m_stockCode) && QVTools::isSafeRequestValue(m_market);
}

bool TickListModel::isOwnStock(const QString& stockKey) const
{
    return QVTools::getMarketString(stockKey) == m_market && QVTools::getCodeString(stockKey) == m_stockCode;
}

void TickListModel::write(const QString& text, long instance)
{
    m_service->writeTextData(text, WriteTimeout, this, instance);
}

void TickListModel::requestForDealDetailData(const QString& code, const QString& market)
{
    // These resets run even when the new values are refused; the old code and market then stay and
    // are requested no further.
    m_requestCallBackCount = 0;
    m_guZhiQiHuoFirstPush = true;
    if (!QVTools::isSafeRequestValue(code) || !QVTools::isSafeRequestValue(market))
        return;
    m_stockCode = code;
    m_market = market;
    // The rows of an earlier visit leave the table at once, not with the first reply.
    m_rows.clear();
    m_rowsCut = false;
    // A table that was never filled is not redrawn just to show it empty.
    if (m_tableHasData)
        reload();
    if (m_member.historyFirst) {
        sendHistory();
        sendSnapshot();
    } else {
        sendSnapshot();
        sendHistory();
    }
}

void TickListModel::sendSnapshot()
{
    // The member's reference field is appended to the data types, e.g. 6 for the previous close or
    // 66 for the previous settlement.
    write(QStringLiteral("id=1&instance=%1&zipversion=3&codelist=%2&market=%3&datatype=5,55,%4")
              .arg(m_member.snapshotInstance)
              .arg(m_stockCode, m_market)
              .arg(m_member.referenceField),
          m_member.snapshotInstance);
}

void TickListModel::sendHistory()
{
    // start=-HistoryCount and end=0 ask for the newest HistoryCount trades, with the member's
    // extra types appended to the deal-detail set.
    write(QStringLiteral("id=4&instance=%1&zipversion=3&code=%2&market=%3&start=-%4&end=0&datatype=%5")
              .arg(m_member.historyInstance)
              .arg(m_stockCode, m_market)
              .arg(HistoryCount)
              .arg(QVTools::createDataTypeWithRequestType(DealDetailRequest, m_market) + m_member.extraDataTypes),
          m_member.historyInstance);
}

void TickListModel::order()
{
    // The hold is counted only for a requestable stock, and writePushRequest refuses the same
    // case.
    if (canRequest())
        PushSubscriptionHolders::sharedInstance().hold(m_service, this, QuoteInstanceIds::TickPush,
                                                       m_market + m_stockCode);
    writePushRequest(QStringLiteral("add"), m_member.pushAddInstance, QuoteInstanceIds::TickPush);
}

// Another tick list on the same stock keeps its pushes.
void TickListModel::deleteOrder()
{
    // release reports false while another model still holds this stock, and then no cancel is
    // sent.
    if (canRequest()
        && !PushSubscriptionHolders::sharedInstance().release(m_service, this, QuoteInstanceIds::TickPush,
                                                              m_market + m_stockCode))
        return;
    writePushRequest(QStringLiteral("delete"), m_member.pushDeleteInstance, m_member.pushDeleteRegistration);
}

void TickListModel::writePushRequest(const QString& action, long instance, long registration)
{
    if (!canRequest())
        return;
    QString text = QStringLiteral("id=%1&instance=%2&zipversion=3&action=%3&codelist=%4&market=%5")
                       .arg(QuoteInstanceIds::TickPush)
                       .arg(instance)
                       .arg(action, m_stockCode, m_market);
    // Only an add names data types; a delete names just the code and market.
    if (action == QLatin1String("add"))
        text += QStringLiteral("&datatype=") + QVTools::createDataTypeWithRequestType(DealDetailRequest, m_market)
                + m_member.extraDataTypes;
    write(text, registration);
}

void TickListModel::initObjects()
{
    // Forgets the reference and the rows, and the table counts as unfilled until two first replies
    // arrive again.
    m_zuoShou = 0;
    m_rows.clear();
    m_rowsCut = false;
    m_tableHasData = false;
    m_requestCallBackCount = 0;
}

void TickListModel::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* reply = dynamic_cast<const PCDBFileDataModel*>(model.get());
    // A reply of another kind still ends in finishReply, so members that redraw on every reply do
    // so.
    if (!reply) {
        finishReply();
        return;
    }
    const long instance = reply->instanceId();
    bool taken = false;
    if (instance == m_member.historyInstance)
        taken = takeHistory(*reply);
    else if (instance == m_member.snapshotInstance)
        taken = takeSnapshot(*reply);
    else if (reply->head() && reply->head()->packetType() == QuoteInstanceIds::TickPush)
        taken = takePush(*reply);
    // A reply for another stock, or an unmatched instance, neither filters nor redraws.
    if (taken)
        finishReply();
}

bool TickListModel::takeHistory(const PCDBFileDataModel& reply)
{
    const QString key = stockKeyOf(reply.dicExt());
    if (!isOwnStock(key))
        return false;
    // The history replaces every row held, pushes merged before it included.
    m_rows = reply.arrBody();
    // A full HistoryCount of rows may begin mid-day, so the list counts as cut and its first row
    // serves only the next row's deal count.
    m_allData = m_rows.size() < HistoryCount;
    m_rowsCut = !m_allData;
    keepNewestRows();
    countReply();
    return true;
}

const QuoteRecord* TickListModel::ownFirstRow(const PCDBFileDataModel& reply) const
{
    if (reply.arrBody().isEmpty())
        return nullptr;
    const QuoteRecord& row = reply.arrBody().first();
    return isOwnStock(stockKeyOf(row)) ? &row : nullptr;
}

bool TickListModel::takeSnapshot(const PCDBFileDataModel& reply)
{
    const QuoteRecord* row = ownFirstRow(reply);
    if (!row)
        return false;
    const QuoteValue* reference = row->get(std::uint32_t(m_member.referenceField));
    // A missing or marker reference leaves 0, which keeps every price neutral.
    m_zuoShou = reference && reference->toDouble() != QuoteDataTypeIds::NoValue ? reference->toDouble() : 0;
    countReply();
    return true;
}

// A push may carry several trades (a server catching up after a pause): each goes to its place
// in time.
bool TickListModel::takePush(const PCDBFileDataModel& reply)
{
    bool taken = false;
    for (const QuoteRecord& row : reply.arrBody()) {
        // A row without its own stock key is judged by the reply's extension record.
        const bool own = isOwnStock(stockKeyOf(row.contains(StockKeyId) ? row : reply.dicExt()));
        if (!own || (!m_member.takesZeroDealCount && rawInteger(row, DealCountId) == 0))
            continue;
        // The request that restart sent starts the list anew, so nothing in this push is kept or
        // redrawn.
        if (restartsAtOpening(row))
            return false;
        taken = mergeInTimeOrder(row) || taken;
    }
    if (!taken)
        return false;
    // Filter, then cap, then redraw: a push always redraws, even before the first replies are in.
    if (m_member.filtersInvalidRows)
        m_rows = removeInvalidChengJiaoMingXi(m_rows);
    keepNewestRows();
    reload();
    return true;
}

// After the rows of its time, unless it is one of them already; a trade older than the oldest
// row of a cut list is not taken, as the trades between them are not held.
bool TickListModel::mergeInTimeOrder(const QuoteRecord& row)
{
    const double time = tickNumber(row, TimeId);
    // E.g. with a cut list starting at 10:05, a late push stamped 10:04 is dropped.
    if (m_rowsCut && !m_rows.isEmpty() && time < tickNumber(m_rows.first(), TimeId))
        return false;
    // upper_bound places the trade after every row of the same time, so trades of one second keep
    // their arrival order.
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), time, [](double at, const QuoteRecord& held) {
        return at < tickNumber(held, TimeId);
    });
    // Only rows of exactly the same time are searched for the same trade, e.g. one given both by
    // the history and by a push.
    for (auto same = place; same != m_rows.begin() && tickNumber(*(same - 1), TimeId) == time; --same) {
        if (isSameTrade(*(same - 1), row))
            return false;
    }
    m_rows.insert(place, row);
    return true;
}

// The opening trade starts the day afresh: the rows held before it are thrown away and the
// snapshot and history asked for again. Judged on Shanghai time, whatever the machine's zone.
bool TickListModel::restartsAtOpening(const QuoteRecord& pushed)
{
    // Only the member with an opening-restart market does this, and only until one push has been
    // judged past the opening.
    if (!m_guZhiQiHuoFirstPush || m_member.openingRestartMarket.isEmpty() || m_market != m_member.openingRestartMarket)
        return false;
    const int hhmm = hhmmInShanghai(pushed);
    if (hhmm == OpeningHHmm) {
        // requestForDealDetailData sets the flag back to true, so it is cleared afterwards;
        // otherwise every opening push would restart the list again.
        requestForDealDetailData(m_stockCode, m_market);
        m_guZhiQiHuoFirstPush = false;
        return true;
    }
    // A push before 09:30 keeps the check armed; a later one ends it without a restart.
    if (hhmm > OpeningHHmm)
        m_guZhiQiHuoFirstPush = false;
    return false;
}

void TickListModel::finishReply()
{
    if (!m_member.redrawsOnEveryReply)
        return;
    if (m_member.filtersInvalidRows)
        m_rows = removeInvalidChengJiaoMingXi(m_rows);
    // Before both first replies are in, only the filter runs.
    if (m_tableHasData)
        reload();
}

void TickListModel::countReply()
{
    ++m_requestCallBackCount;
    // Exactly 2: the table is marked filled and redrawn once here, and later replies redraw
    // through finishReply or takePush.
    if (m_requestCallBackCount == 2) {
        m_tableHasData = true;
        reload();
    }
}

// A stock left open all day must not grow without end: the newest rows stay, with the one
// before them for its deal count.
void TickListModel::keepNewestRows()
{
    if (m_rows.size() <= HeldRowCap)
        return;
    // The oldest rows go, and the list counts as cut from then on, so usefulDataCount drops its
    // first row.
    m_rows.remove(0, m_rows.size() - HeldRowCap);
    m_allData = false;
    m_rowsCut = true;
}

void TickListModel::reload()
{
    // The table owner's callback; with none set, nothing is redrawn.
    if (m_reload)
        m_reload();
}

void TickListModel::failToReceiveStuffData(long instanceId)
{
    // Only a failed history empties the list; a failed snapshot or push request leaves the rows as
    // they are.
    if (instanceId != m_member.historyInstance)
        return;
    m_rows.clear();
    m_rowsCut = false;
    reload();
}

int TickListModel::usefulDataCount() const
{
    // A cut list's first row only gives the next row its deal count, so it is never shown.
    return m_allData ? int(m_rows.size()) : int(m_rows.size()) - 1;
}

int TickListModel::getDealDetailTableRowsNumber() const
{
    // Never negative, e.g. a cut list holding a single row shows nothing.
    return std::max(0, std::min(m_numberOfRow, usefulDataCount()));
}

int TickListModel::rowIndexOf(int row) const
{
    // E.g. 100 held rows, cut, with 20 shown: 99 are useful, the offset is 79 + 1, and table rows
    // 0 to 19 map to indices 80 to 99, the newest.
    return row + std::max(0, usefulDataCount() - m_numberOfRow) + (m_allData ? 0 : 1);
}

TickListModel::Cell TickListModel::cell(int row, int identifier) const
{
    const Cell neutral{QString(), QVTools::neutralColor(), false};
    const int index = rowIndexOf(row);
    // Rows outside the held range give an empty neutral cell rather than an index fault.
    if (m_rows.isEmpty() || row < 0 || index >= m_rows.size())
        return neutral;
    const QuoteRecord& record = m_rows[index];
    switch (identifier) {
    case Time:
        return timeCell(record);
    case Price:
        return priceCell(record);
    case Volume:
        return volumeCell(record);
    case DealCount:
        // Columns the member does not show give an empty cell, whatever the table asks for.
        return m_member.columns.contains(DealCount) ? dealCountCell(index) : neutral;
    case Nature:
        return m_member.columns.contains(Nature) ? natureCell(record) : neutral;
    case OpeningVolume:
        return m_member.columns.contains(OpeningVolume) ? openInterestVolumeCell(record, 1) : neutral;
    case ClosingVolume:
        return m_member.columns.contains(ClosingVolume) ? openInterestVolumeCell(record, -1) : neutral;
    default:
        return neutral;
    }
}

// The column shows market time: New York for US stocks, Shanghai for the others, whatever the
// machine's zone.
TickListModel::Cell TickListModel::timeCell(const QuoteRecord& row) const
{
    const QColor neutral = QVTools::neutralColor();
    const std::optional<double> seconds = presentNumber(row, TimeId);
    // A missing time is shown as 0 seconds unless the member blanks missing values.
    if (!seconds && m_member.blanksMissingValues)
        return {QString(), neutral, true};
    const QDateTime time = FenShiViewModel::marketDateTime(seconds.value_or(0), m_market);
    return {time.toString(m_member.timeFormat), neutral, true};
}

TickListModel::Cell TickListModel::priceCell(const QuoteRecord& row) const
{
    if (m_member.blanksMissingValues && !presentNumber(row, PriceId))
        return {QString(), QVTools::neutralColor(), true};
    const double price = tickNumber(row, PriceId);
    // With no fixed decimals, the text uses the market's precision and the colour is judged on the
    // raw price.
    if (!m_member.priceDecimals) {
        const QString text = QVTools::stringNumber(price, QVTools::getPrecisionTypeWithMarket(m_market));
        return {text, priceColor(row, price), true};
    }
    // The text rounds the double, while the colour is judged on the price rounded through float to
    // the same places.
    const QString shown = QString::number(float(price), 'f', *m_member.priceDecimals);
    return {QString::number(price, 'f', *m_member.priceDecimals), priceColor(row, shown.toDouble()), true};
}

QColor TickListModel::priceColor(const QuoteRecord& row, double shown) const
{
    // No snapshot yet is no reason to show every price as a rise.
    if (m_zuoShou == 0)
        return QVTools::neutralColor();
    switch (m_member.priceColour) {
    case TickListMember::PriceColour::Judged: {
        const QuoteValue* raw = row.get(PriceId);
        return QVTools::getJudgedColorOfTargetValue(m_zuoShou, raw ? raw->toDouble() : 0);
    }
    case TickListMember::PriceColour::JudgedShown:
        return QVTools::getJudgedColorOfTargetValue(m_zuoShou, shown);
    case TickListMember::PriceColour::AsShown:
        break;
    }
    // E.g. with a reference of 10.00: 10.01 rises, 9.99 falls, and 0 or 10.00 is neutral.
    if (shown > m_zuoShou)
        return QVTools::riseColor();
    if (shown != 0 && shown < m_zuoShou)
        return QVTools::fallColor();
    return QVTools::neutralColor();
}

TickListModel::Cell TickListModel::volumeCell(const QuoteRecord& row) const
{
    const int direction = directionOf(row);
    const QString arrow = arrowOf(direction);
    if (m_member.blanksMissingValues && !presentNumber(row, TradeVolumeId))
        return {QString(), QVTools::neutralColor(), true};
    const qint64 shares = tickInteger(row, TradeVolumeId);
    QString text;
    // E.g. 12345 shares with an up direction: Hands shows "123↑", SharesWithThousands "12K↑",
    // Contracts "12345↑".
    if (m_member.volume == TickListMember::Volume::Hands)
        text = QString::number(shares / 100) + arrow;
    else if (m_member.volume == TickListMember::Volume::SharesWithThousands && !arrow.isEmpty() && shares > ThousandsFrom)
        text = QString::number(shares / 1000) + QStringLiteral("K") + arrow;
    else
        text = QString::number(shares) + arrow;
    return {text, directionColor(direction), true};
}

TickListModel::Cell TickListModel::natureCell(const QuoteRecord& row) const
{
    const std::optional<double> change = presentNumber(row, OpenInterestChangeId);
    const std::optional<double> direction = presentNumber(row, DirectionId);
    // Both the open-interest change and the direction must be present; otherwise the cell is
    // blank.
    if (!change || !direction)
        return {QString(), QVTools::neutralColor(), true};
    return {getKaiPingCangStringWithZengCang(*change, *direction), directionColor(int(*direction)), true};
}

TickListModel::Cell TickListModel::openInterestVolumeCell(const QuoteRecord& row, int sign) const
{
    const std::optional<double> volume = presentNumber(row, TradeVolumeId);
    const std::optional<double> change = presentNumber(row, OpenInterestChangeId);
    if (!volume || !change)
        return {QString(), QVTools::neutralColor(), true};
    // Opening lots are (volume + change) / 2 and closing lots (volume − change) / 2; e.g. volume
    // 10 with change 4 gives 7 and 3.
    const double lots = fourReduceFiveRaise((*volume + sign * *change) / 2);
    return {QString::number(lots, 'f', 0), QVTools::neutralColor(), true};
}

// Deals since the row before; out-of-order pushes can make that negative, which is no count.
TickListModel::Cell TickListModel::dealCountCell(int index) const
{
    const QColor neutral = QVTools::neutralColor();
    // Shanghai rows show a blank count.
    if (isShangHaiMarket(m_market))
        return {QString(), neutral, true};
    const double count = tickNumber(m_rows[index], DealCountId);
    if (count == 0)
        return {QStringLiteral("0"), neutral, true};
    // The first held row has nothing before it, so it shows its whole count; e.g. counts 1200 then
    // 1205 show 5 for the second.
    const double before = index == 0 ? 0 : tickNumber(m_rows[index - 1], DealCountId);
    const double deals = std::trunc(count - before);
    return {deals < 0 ? QStringLiteral("--") : QString::number(qint64(deals)), neutral, true};
}

QList<QuoteRecord> TickListModel::removeInvalidChengJiaoMingXi(const QList<QuoteRecord>& rows)
{
    QList<QuoteRecord> invalid;
    // Each row from the second is judged against its predecessor; the first row is never judged.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const qint64 count = rawInteger(rows[i], DealCountId);
        const qint64 before = rawInteger(rows[i - 1], DealCountId);
        const int hhmm = hhmmInShanghai(rows[i]);
        // Dropped: a zero deal count, a time of 00:00, or a count unchanged from the row before
        // after 15:00.
        if (count == 0 || hhmm == 0 || (count == before && hhmm > ClosingHHmm))
            invalid.append(rows[i]);
    }
    if (invalid.isEmpty())
        return rows;
    QList<QuoteRecord> kept;
    for (const QuoteRecord& row : rows) {
        if (!invalid.contains(row))
            kept.append(row);
    }
    return kept;
}

QString TickListModel::getKaiPingCangStringWithZengCang(double zengCang, double volumeClass)
{
    // E.g. a change of +3 in class 5 reads "多开", and −3 in class 2 reads "多平".
    if (zengCang == 0)
        return QStringLiteral("换手");
    const bool opening = zengCang > 0;
    if (volumeClass == BothWaysClass)
        return opening ? QStringLiteral("双开") : QStringLiteral("双平");
    if (volumeClass < LongClassFrom)
        return opening ? QStringLiteral("空开") : QStringLiteral("多平");
    return opening ? QStringLiteral("多开") : QStringLiteral("空平");
}

double TickListModel::fourReduceFiveRaise(double value)
{
    // std::round rounds halves away from zero: 2.5 gives 3 and −2.5 gives −3.
    return std::round(value);
}
