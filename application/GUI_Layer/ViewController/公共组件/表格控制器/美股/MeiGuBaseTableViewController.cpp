/*
 * Drives the US lists. After a page reply the rows are stored, and three financial items are asked
 * in parallel, each through its own private request module, while the list's own module asks for
 * total shares. A counter shows the page once the third financial reply has been merged; the
 * total-share reply merges whenever it arrives. The page request type depends on the table id, and
 * listContext carries it. Pushes get the market-value rule on merge, then the amplitude and change
 * rules. kindOf maps each column to one text format.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/MeiGuBaseTableViewController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;
using Layout = QVQuoteListLayout;

// The only table id that asks for the server-sorted block page.
constexpr qint64 ChineseCompaniesTableID = 352;

// One value per text format used in cellText; None gives an empty cell.
enum class Kind { Reference, Price, SignedPercent, PerShare, TwoDecimals, WithUnit, None };

// Columns not listed here, including any new one, fall to None and show nothing.
Kind kindOf(int column)
{
    switch (column) {
    case 1: case 5: case 55:
        return Kind::Reference;
    case 6: case 7: case 8: case 9: case 10: case 24: case 30: case 95: case 96: case 264648:
        return Kind::Price;
    case 199112:
        return Kind::SignedPercent;
    case 1002: case 1005:
        return Kind::PerShare;
    case 526792: case 1149395: case 2034120:
        return Kind::TwoDecimals;
    case 13: case 25: case 31: case 49: case 1566: case 3541450:
        return Kind::WithUnit;
    default:
        return Kind::None;
    }
}
}

MeiGuBaseTableViewController::MeiGuBaseTableViewController(const QVTableServices& services, QObject* parent)
    : HuShenBaseTableViewController(services, parent)
{
}

// Defined here because std::unique_ptr needs QVTableRequestModule to be complete where it is
// destroyed, and the header only declares it.
MeiGuBaseTableViewController::~MeiGuBaseTableViewController() = default;

QList<int> MeiGuBaseTableViewController::allStocksDataTypes()
{
    // 24 ids. 1566, 1005 and 1002 are asked again as financial items after the page arrives.
    return {5, 55, 10, 199112, 264648, 7, 6, 8, 9, 13, 3541450, 1002, 1149395, 2034120, 1566, 1005, 526792, 25, 24, 49, 30, 31, 95, 96};
}

// Without change, change % and amplitude: pushes bring them.
QList<int> MeiGuBaseTableViewController::selectedStocksDataTypes()
{
    return {5, 55, 10, 7, 6, 8, 9, 13, 3541450, 1002, 2034120, 1149395, 1566, 1005, 25, 24, 49, 30, 31, 96, 95};
}

QList<int> MeiGuBaseTableViewController::financialDataItems()
{
    // Order matters: item i is asked through financial module i.
    return {int(Ids::NetProfitAlt), int(Ids::NetAssetsPerShare), int(Ids::EarningsPerShare)};
}

QVQuoteListLayout::Columns MeiGuBaseTableViewController::columns()
{
    return {Layout::column(1, u"序号"_s, 48),         Layout::column(5, u"代码"_s),
            Layout::column(55, u"名称"_s, 120),       Layout::column(10, u"最新"_s),
            Layout::column(199112, u"涨幅%"_s),       Layout::column(264648, u"涨跌"_s),
            Layout::column(7, u"今开"_s),             Layout::column(6, u"昨收"_s),
            Layout::column(8, u"最高"_s),             Layout::column(9, u"最低"_s),
            Layout::column(526792, u"振幅%"_s),       Layout::column(13, u"成交量"_s, 84),
            Layout::column(49, u"现手"_s),            Layout::column(3541450, u"总市值"_s, 90),
            Layout::column(2034120, u"市盈(动)"_s),   Layout::column(1149395, u"市净率"_s),
            Layout::column(1002, u"每股收益"_s),      Layout::column(1005, u"每股净资产"_s, 84),
            Layout::column(1566, u"净利润"_s, 84),    Layout::column(24, u"买入价"_s),
            Layout::column(25, u"买量"_s),            Layout::column(30, u"卖出价"_s),
            Layout::column(31, u"卖量"_s),            Layout::column(95, u"52周最高"_s, 80),
            Layout::column(96, u"52周最低"_s, 80)};
}

quint64 MeiGuBaseTableViewController::getTableRequestTypeWithTableID(qint64 tableID)
{
    // E.g. 352 → BlockServerPage; 351 or any other id → BlockPage.
    return tableID == ChineseCompaniesTableID ? QVTableRequestModule::BlockServerPage : QVTableRequestModule::BlockPage;
}

void MeiGuBaseTableViewController::initObjects()
{
    HuShenBaseTableViewController::initObjects();
    // Runs after the base setup and replaces any module given earlier through
    // setTableRequestModuleN, so those setters take effect only when called after initObjects.
    for (std::unique_ptr<QVTableRequestModule>& module : m_financialModules)
        module = std::make_unique<QVTableRequestModule>(services().dataService, services().pool);
}

void MeiGuBaseTableViewController::setTableRequestModule1(std::unique_ptr<QVTableRequestModule> module)
{
    // Moving in a new module destroys the one held before.
    m_financialModules[0] = std::move(module);
}

void MeiGuBaseTableViewController::setTableRequestModule2(std::unique_ptr<QVTableRequestModule> module)
{
    m_financialModules[1] = std::move(module);
}

void MeiGuBaseTableViewController::setTableRequestModule3(std::unique_ptr<QVTableRequestModule> module)
{
    m_financialModules[2] = std::move(module);
}

quint64 MeiGuBaseTableViewController::requestType() const
{
    // Recomputed from tableID() on each call, so listContext and the page request always agree.
    return getTableRequestTypeWithTableID(tableID());
}

QVariantMap MeiGuBaseTableViewController::codesDataParams(int dataType) const
{
    QVariantList pairs;
    // Reads the stored page, which is why dealWithRequestData stores the rows before any follow-up
    // is built.
    for (const QVariantMap& pair : QVTools::getCodesAndMarketArray(page()))
        pairs.append(pair);
    return {{u"datatype"_s, QVariant::fromValue(QList<int>{dataType})}, {u"StockCodesAndMarket"_s, pairs}};
}

// The page waits, unshown, for its financial items; the total shares are merged whenever
// they come.
void MeiGuBaseTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    stockModel()->setMainStockTableViewDataArray(records);
    setAllCodesNum(totalRows(extension));
    // The extension is kept for the deferred apply in dealWithFinancialData.
    m_pageExtension = extension;
    // Started before the total-share query. That query is not counted, so its reply may land
    // before or after the page is shown.
    requestForFinancialDataItems();
    if (!tableRequestModule())
        return;
    QPointer<MeiGuBaseTableViewController> self(this);
    tableRequestModule()->request(QVTableRequestModule::CodesData, codesDataParams(int(Ids::TotalShares)),
                                  [self](const QList<QuoteRecord>& shares, const QuoteRecord&) {
                                      if (self)
                                          self->mergeMainStockArrayWithArray(shares, int(Ids::TotalShares));
                                  });
}

void MeiGuBaseTableViewController::requestForFinancialDataItems()
{
    // Reset for each page. An empty module slot sends no request.
    m_requestCount = 0;
    QPointer<MeiGuBaseTableViewController> self(this);
    const QList<int> items = financialDataItems();
    for (int i = 0; i < FinancialItemCount; ++i) {
        if (!m_financialModules[i])
            continue;
        const int item = items[i];
        // Each reply carries its own item id, so the replies can arrive in any order.
        m_financialModules[i]->request(QVTableRequestModule::CodesData, codesDataParams(item),
                                       [self, item](const QList<QuoteRecord>& records, const QuoteRecord&) {
                                           if (self)
                                               self->dealWithFinancialData(item, records);
                                       });
    }
}

void MeiGuBaseTableViewController::dealWithFinancialData(int dataItemID, const QList<QuoteRecord>& records)
{
    mergeMainStockArrayWithArray(records, dataItemID);
    // E.g. replies for 1005, 1566 and 1002, in any order, give counts 1, 2 and 3; only the third
    // applies the page.
    if (++m_requestCount != FinancialItemCount)
        return;
    const QList<QuoteRecord> rows = page();
    applyRequestData(rows, m_pageExtension);
}

QList<quint32> MeiGuBaseTableViewController::mergeDataTypes() const
{
    return {10, 7, 6, 8, 9, 13, 2034120, 1149395, 25, 24, 49, 30, 31, 95, 96};
}

QuoteRecord MeiGuBaseTableViewController::updateData(const QuoteRecord& row, const QuoteRecord& pushed) const
{
    QuoteRecord merged = HuShenBaseTableViewController::updateData(row, pushed);
    // The market-value rule runs after the base merge and reads the pushed record.
    applyMarketValueRule(merged, pushed);
    return merged;
}

// Amplitude first (it reads only prices), then the change; each keeps its old value when it
// cannot be computed.
void MeiGuBaseTableViewController::computePushedFields(QuoteRecord& row) const
{
    applyAmplitudeRule(row);
    followChangeRule(row);
}

bool MeiGuBaseTableViewController::applyAmplitudeRule(QuoteRecord& row)
{
    const std::optional<double> high = Cells::number(row, Ids::High);
    const std::optional<double> low = Cells::number(row, Ids::Low);
    const std::optional<double> previous = Cells::number(row, Ids::PreviousClose);
    // If any of the three is missing or zero, the method returns false without touching the row; a
    // previous close of 0 would otherwise divide by zero.
    if (!high || !low || !previous || *high == 0 || *low == 0 || *previous == 0)
        return false;
    // E.g. high 10.5, low 9.5 and previous close 10 give 1.0 / 10 × 100 = 10.
    const double amplitude = (*high - *low) / *previous * 100;
    // Results that are not finite, or that equal the no-value marker, are rejected as well.
    if (!std::isfinite(amplitude) || amplitude == Ids::NoValue)
        return false;
    row.set(Ids::Amplitude, QuoteValue(amplitude));
    return true;
}

QString MeiGuBaseTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    const std::optional<double> value = Cells::number(record, quint32(column));
    // The text format follows kindOf; value is read up front but not used for Reference.
    switch (kindOf(column)) {
    case Kind::Reference:
        return Cells::referenceText(record, column, row);
    case Kind::Price:
        return Cells::format(value, "%.3f");
    case Kind::SignedPercent:
        return Cells::signedPercent(value);
    case Kind::PerShare:
        return Cells::twoDecimalsZeroBand(value);
    case Kind::TwoDecimals:
        return Cells::format(value, "%.2f");
    case Kind::WithUnit:
        return Cells::withUnit(value);
    case Kind::None:
        break;
    }
    return {};
}

QColor MeiGuBaseTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case 55:
        return QVQuoteListController::cellColor(record, column);
    case 10: case 199112: case 264648:
        // Latest, change % and change all take the colour of the change's sign.
        return Cells::signColor(Cells::number(record, quint32(ChangeId)));
    case 7: case 8: case 9: case 24: case 30:
        // Open, high, low and the bid and ask prices are coloured by comparison with the previous
        // close.
        return Cells::judgedColor(Cells::number(record, quint32(column)), Cells::number(record, Ids::PreviousClose));
    // The first bid volume and the 52-week high always fall, the first ask volume and the
    // 52-week low always rise.
    case 25: case 95:
        return QVTools::fallColor();
    case 31: case 96:
        return QVTools::riseColor();
    default:
        return QVTools::neutralColor();
    }
}

ListContext MeiGuBaseTableViewController::listContext(qint64 pagePosition) const
{
    ListContext context = HuShenBaseTableViewController::listContext(pagePosition);
    // The base context is kept except for requestType, which is set to this table's page type,
    // e.g. BlockServerPage for 352.
    context.requestType = quint32(requestType());
    return context;
}
