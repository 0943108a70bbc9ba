/*
 * Drives the sector list. Each page request of type BlockPage with the 19 ids is stored in the
 * model, and a codes query for that page's rise speeds follows; only the reply to that query
 * merges the speeds and shows the page. Pushed rows go through the shared change rule, and only
 * the subscription ids sort. A selection first gives the delegate the sector's key and name, then
 * posts the selection record and remembers the stock, which ends the first-row fallback.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeBanKuaiDidChangedDelegate.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;

// Member counts beyond this are the server's filler, not counts.
constexpr double MaximumMemberCount = 100000000;

// Evaluated during static initialisation, so the column layout is registered under the class name
// before any list is built; the bool exists only to run the call.
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(u"QuanBuHangYeTableContoller"_s, QuanBuHangYeTableContoller::columns());

// The value as the server delivered it: a text as it stands, a number in its shortest form.
QString shownValue(const QuoteRecord& record, quint32 id)
{
    const QuoteValue* value = record.get(id);
    // Text values go to the cell loader as they are; anything else is read as a number and printed
    // with up to 15 significant digits, e.g. 12.5 → "12.5", 1e20 → "1e+20", while a missing value
    // gives "--".
    if (value && value->kind() == QuoteValue::Kind::Text)
        return QVTools::loadStringForCell(value->toText());
    const std::optional<double> number = Cells::number(record, id);
    return number ? QString::number(*number, 'g', 15) : u"--"_s;
}

QString memberCount(const QuoteRecord& record, quint32 id)
{
    const std::optional<double> count = Cells::number(record, id);
    // The bound is strict: 100000000 still prints, while 150000000 or −150000000 gives "--";
    // within the bound the cell is formatted like any other value.
    return count && std::abs(*count) > MaximumMemberCount ? u"--"_s : shownValue(record, id);
}
}

QList<int> QuanBuHangYeTableContoller::quanBuHangYeDataTypes()
{
    // Several ids here have no column in columns(), 275 among them, though cellText still formats
    // 275.
    return {5, 55, 199112, 68285, 592890, 275, 1771976, 38, 39, 13, 19, 92, 90, 10, 264648, 3250, 3251, 3252, 6};
}

QList<int> QuanBuHangYeTableContoller::subscriptionIds()
{
    // This list is also the whitelist in acceptsSortKey, so an id added here becomes both
    // subscribed and sortable.
    return quanBuHangYeDataTypes() << int(RiseSpeedId);
}

QVQuoteListLayout::Columns QuanBuHangYeTableContoller::columns()
{
    using L = QVQuoteListLayout;
    // Column ids must match the cases in cellText and cellColor; an id with no case shows empty
    // text in the neutral colour. Entries without a width take the layout's default.
    return {L::column(1, u"序号"_s, 48),          L::column(55, u"名称"_s, 84),          L::column(199112, u"涨幅%"_s),
            L::column(int(RiseSpeedId), u"涨速%"_s),       L::column(68285, u"主力净量"_s),      L::column(592890, u"主力金额"_s, 84),
            L::column(38, u"涨家数"_s, 60),       L::column(39, u"跌家数"_s, 60),       L::column(1771976, u"量比"_s),
            L::column(13, u"总手"_s, 84),         L::column(19, u"金额"_s, 84),         L::column(3250, u"5日涨幅%"_s),
            L::column(3251, u"10日涨幅%"_s, 80),  L::column(3252, u"20日涨幅%"_s, 80),  L::column(92, u"总市值"_s, 90),
            L::column(90, u"流通市值"_s, 90)};
}

void QuanBuHangYeTableContoller::initObjects()
{
    // The base setup runs before the data types and the table key are set.
    QVQuoteListController::initObjects();
    setDataTypes(quanBuHangYeDataTypes());
    setTableInfo(u"QuanBuHangYeStock"_s);
}

quint64 QuanBuHangYeTableContoller::requestType() const
{
    return QVTableRequestModule::BlockPage;
}

// The page is kept but shown only with its rise speeds.
void QuanBuHangYeTableContoller::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // Stored first so the rise-speed reply has rows to merge into; the table itself is not
    // refreshed here.
    stockModel()->setMainStockTableViewDataArray(records);
    // Without a request module the page stays stored, and the rise-speed step does not run, nor
    // does the apply it leads to.
    if (!tableRequestModule())
        return;
    const QVariantMap params{{u"datatype"_s, QVariant::fromValue(QList<int>{int(RiseSpeedId)})},
                             {u"StockCodesAndMarket"_s, QVariant::fromValue(QVTools::getCodesAndMarketArray(records))}};
    // The reply holds the list weakly, so a reply after the list is destroyed is dropped. The page
    // extension is captured by value so it can be applied with the merged rows.
    QPointer<QuanBuHangYeTableContoller> self(this);
    tableRequestModule()->request(QVTableRequestModule::CodesData, params,
                                  [self, extension](const QList<QuoteRecord>& riseSpeeds, const QuoteRecord&) {
                                      if (self)
                                          self->dealWithRiseSpeed(riseSpeeds, extension);
                                  });
}

void QuanBuHangYeTableContoller::dealWithRiseSpeed(const QList<QuoteRecord>& records, const QuoteRecord& pageExtension)
{
    // The merge comes before the apply because applyRequestData shows page(), which must already
    // carry the rise speeds.
    mergeMainStockArrayWithArray(records, int(RiseSpeedId));
    applyRequestData(page(), pageExtension);
}

QList<quint32> QuanBuHangYeTableContoller::mergeDataTypes() const
{
    return {10, RiseSpeedId, 1968584, 2034120, 49, 3541450, 19, 1771976, 8, 9, 1247689, 3250, 3251, 3252, 6};
}

void QuanBuHangYeTableContoller::computePushedFields(QuoteRecord& row) const
{
    HuShenBaseTableViewController::followChangeRule(row);
}

bool QuanBuHangYeTableContoller::acceptsSortKey(qint64 sortID) const
{
    // E.g. 3250 (5日涨幅%) is a sort key, column 1 (序号) is not.
    return subscriptionIds().contains(sortID);
}

void QuanBuHangYeTableContoller::postQuanBuHangYeDidChangedNotificationWithRow(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    // The map stays empty unless the row has a stock key, and the name is added only together with
    // the key. An empty map is still sent to the delegate.
    QVariantMap sector;
    if (const QuoteValue* key = record->get(Ids::StockKey)) {
        sector.insert(u"linkCode"_s, key->toText());
        if (const QuoteValue* name = record->get(Ids::StockName))
            sector.insert(u"name"_s, name->toText());
    }
    // A destroyed delegate gives null from data(), and a delegate not implementing
    // HangYeBanKuaiDidChangedDelegate fails the cast; in both cases nothing is told. The flag is
    // true only for block 54152.
    if (auto* listener = dynamic_cast<HangYeBanKuaiDidChangedDelegate*>(m_delegate.data()))
        listener->requestForHangYeGeGuWithLinkCode(sector, blockID() == MarketTrendBlockId);
}

void QuanBuHangYeTableContoller::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    postQuanBuHangYeDidChangedNotificationWithRow(row);
    postSelectionRecord(row);
}

void QuanBuHangYeTableContoller::postSelectionRecord(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    // Posted before rememberSelectedStock. Remembering the stock stops selectionOffThePage from
    // falling back to the first row.
    notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, selectionRecord(*record));
    rememberSelectedStock(*record);
}

QString QuanBuHangYeTableContoller::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    const std::optional<double> value = Cells::number(record, quint32(column));
    switch (column) {
    // Column 1 and the volume use the shared reference text, which also receives the row.
    case 1: case int(Ids::Volume):
        return Cells::referenceText(record, column, row);
    case 19: case 90: case 92: case 592890:
        return Cells::withUnit(value);
    // Member counts: values beyond the filler bound show "--".
    case 38: case 39:
        return memberCount(record, quint32(column));
    // 275 has no column yet is formatted here, kept as text when the server sends text.
    case int(Ids::StockName): case 275:
        return shownValue(record, quint32(column));
    case int(ChangePercentId):
        return Cells::signedPercent(value);
    case 3250: case 3251: case 3252: case 68285: case 1771976: case int(RiseSpeedId):
        return Cells::format(value, "%.2f");
    default:
        return QString();
    }
}

QColor QuanBuHangYeTableContoller::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    // Each of these is coloured by the sign of its own value.
    case 592890: case int(ChangePercentId): case 3250: case 3251: case 3252: case 68285: case int(RiseSpeedId):
        return Cells::signColor(Cells::number(record, quint32(column)));
    // 涨家数 always uses the rise colour and 跌家数 always uses the fall colour, whatever the count.
    case 38:
        return QVTools::riseColor();
    case 39:
        return QVTools::fallColor();
    // Only the name column uses the base colouring.
    case int(Ids::StockName):
        return QVQuoteListController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}
