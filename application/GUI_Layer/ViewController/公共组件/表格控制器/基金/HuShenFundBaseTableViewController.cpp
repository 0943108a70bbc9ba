/*
 * Implements fund list behaviour on top of HuShenBaseTableViewController. Initialisation sets the
 * fund fields and asks the static code tables for both fund markets. Their answer supplies the
 * volume unit and redraws the table, and each appearance asks again while no positive unit is
 * known. A page reply is first kept in the stock model with its extension. A second request then
 * fetches the extra fields for the same page, merges them in by stock key, and only then applies
 * the page. Cells are formatted by the kind each column id maps to.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenFundBaseTableViewController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVStaticTextManager.h"
#include "Public/QVTools.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
using Layout = QVQuoteListLayout;
// The Shanghai fund market's unit serves every row, the Shenzhen funds' rows included.
const QString UnitMarket = u"USHJ"_s;
// Both markets are requested, but only UnitMarket's table is read for the unit.
const QStringList StaticTextMarkets = {UnitMarket, u"USZJ"_s};

// The formatting family of a column; None renders as an empty cell.
enum class Kind { Reference, Price, SignedPercent, TwoDecimals, Lots, LotsThreeDecimals, Amount, None };

// Maps a column id to its kind: for example, 14 gives LotsThreeDecimals, 13 gives Lots, and any id
// not listed gives None.
Kind kindOf(int column)
{
    switch (column) {
    case 1: case 5: case 55:
        return Kind::Reference;
    case 6: case 7: case 8: case 9: case 10: case 24: case 30: case 264648: case 2722266:
        return Kind::Price;
    case 199112:
        return Kind::SignedPercent;
    case 48: case 461256: case 526792: case 1771976: case 1968584:
        return Kind::TwoDecimals;
    case 13: case 25: case 31: case 49:
        return Kind::Lots;
    case 14: case 2820564:
        return Kind::LotsThreeDecimals;
    case 18: case 19: case 2427336:
        return Kind::Amount;
    default:
        return Kind::None;
    }
}
}

QList<int> HuShenFundBaseTableViewController::fundDataTypes()
{
    // The last three repeat the extra fields; the list is sent and subscribed as it stands.
    return {5,      55,      199112,  10,      264648, 48,      2722266, 13, 1968584, 1771976,
            49,     7,       6,       8,       9,      24,      30,      25, 31,      461256,
            526792, 19,      2427336, 18,      14,     2820564, 1771976, 461256,  526792};
}

QList<int> HuShenFundBaseTableViewController::extraDataTypes()
{
    // Fetched in the second stage of each page load and merged into the page rows by stock key.
    return {1771976, 461256, 526792};
}

QVQuoteListLayout::Columns HuShenFundBaseTableViewController::fundColumns()
{
    return {Layout::column(1, u"序号"_s, 48),      Layout::column(5, u"代码"_s),          Layout::column(55, u"名称"_s, 84),
            Layout::column(10, u"最新"_s),         Layout::column(199112, u"涨幅%"_s),    Layout::column(264648, u"涨跌"_s),
            Layout::column(2722266, u"净值"_s),    Layout::column(48, u"涨速%"_s),        Layout::column(13, u"总量"_s, 84),
            Layout::column(49, u"现手"_s),         Layout::column(1968584, u"换手%"_s),   Layout::column(1771976, u"量比"_s),
            Layout::column(526792, u"振幅%"_s),    Layout::column(461256, u"委比%"_s),    Layout::column(24, u"买入"_s),
            Layout::column(30, u"卖出"_s),         Layout::column(25, u"买量"_s),         Layout::column(31, u"卖量"_s),
            Layout::column(14, u"外盘"_s, 84),     Layout::column(2820564, u"内盘"_s, 84), Layout::column(7, u"今开"_s),
            Layout::column(6, u"昨收"_s),          Layout::column(8, u"最高"_s),          Layout::column(9, u"最低"_s),
            Layout::column(19, u"金额"_s, 84),     Layout::column(18, u"笔数"_s),         Layout::column(2427336, u"每笔均额"_s, 84)};
}

void HuShenFundBaseTableViewController::initObjects()
{
    HuShenBaseTableViewController::initObjects();
    setDataTypes(fundDataTypes());
    // The old tables are dropped before the new request, while m_volumeunit keeps its value until
    // the answer arrives.
    m_staticTextDic.clear();
    requestStaticText();
}

void HuShenFundBaseTableViewController::viewDidAppear()
{
    HuShenBaseTableViewController::viewDidAppear();
    // The static code tables keep only the last list's callback: ask again until answered.
    if (m_volumeunit <= 0)
        requestStaticText();
}

QVStaticTextManager* HuShenFundBaseTableViewController::staticTextManager() const
{
    // A manager supplied through services() takes precedence; otherwise the shared instance is
    // used.
    return services().staticTexts ? services().staticTexts : &QVStaticTextManager::sharedInstance();
}

void HuShenFundBaseTableViewController::requestStaticText()
{
    // The answer may arrive after this list is destroyed; the weak pointer makes the callback do
    // nothing then.
    QPointer<HuShenFundBaseTableViewController> self(this);
    staticTextManager()->requestStaticTextWithMarkets(StaticTextMarkets, [self](const QVariantMap& tablesByMarket) {
        if (self)
            self->dealWithStaticText(tablesByMarket);
    });
}

void HuShenFundBaseTableViewController::dealWithStaticText(const QVariantMap& tablesByMarket)
{
    m_staticTextDic = tablesByMarket;
    // A missing market, a missing key or a non-numeric value yields 0, which keeps volume cells at
    // "--" and makes viewDidAppear ask again.
    m_volumeunit = m_staticTextDic.value(UnitMarket).toMap().value(u"volumeunit"_s).toInt();
    // Redraws the table so volume cells pick up the new unit.
    reloadTable();
}

bool HuShenFundBaseTableViewController::canRequest() const
{
    // A block id of -1 means no block is set yet, so canRequest is false.
    return blockID() != -1;
}

quint64 HuShenFundBaseTableViewController::requestType() const
{
    return QVTableRequestModule::BlockServerPage;
}

// First stage: the page as delivered, shown only once its extra fields are in.
void HuShenFundBaseTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // The page goes into the stock model and the extension is kept for the second stage; without a
    // request module the page is not applied here.
    stockModel()->setMainStockTableViewDataArray(records);
    m_pageExtension = extension;
    if (!tableRequestModule())
        return;
    QPointer<HuShenFundBaseTableViewController> self(this);
    // Uses the same request type as the page, with page parameters built for the extra fields
    // only.
    tableRequestModule()->request(requestType(), pageRequestParams(extraDataTypes()),
                                  [self](const QList<QuoteRecord>& extra, const QuoteRecord&) {
                                      if (self)
                                          self->dealWithExtraData(extra);
                                  });
}

void HuShenFundBaseTableViewController::dealWithExtraData(const QList<QuoteRecord>& records)
{
    // Starts from the page rows, merges in the extra fields by stock key, and applies the result
    // with the extension saved by dealWithRequestData.
    QList<QuoteRecord> rows = page();
    mergeFieldsByStockKey(rows, records, extraDataTypes());
    applyRequestData(rows, m_pageExtension);
}

QList<quint32> HuShenFundBaseTableViewController::mergeDataTypes() const
{
    return {10, 2722266, 48, 13, 1968584, 1771976, 49, 7, 6, 8, 9, 24, 30, 25, 31, 461256, 526792, 19, 2427336, 18, 14, 2820564};
}

bool HuShenFundBaseTableViewController::acceptsSortKey(qint64 sortID) const
{
    // Only fields in the current data types can be sort keys: 199112 is accepted with the fund
    // fields, and an id outside them is refused.
    return dataTypes().contains(int(sortID));
}

ListContext HuShenFundBaseTableViewController::listContext(qint64 pagePosition) const
{
    // Keeps the base context and only marks it as a fund list.
    ListContext context = HuShenBaseTableViewController::listContext(pagePosition);
    context.requestType = ListContext::FundList;
    return context;
}

// Lots of the volume unit; "--" while the unit is unknown, so nothing is divided by zero.
QString HuShenFundBaseTableViewController::volumeText(const QuoteRecord& record, int column) const
{
    const std::optional<double> value = QVListCellRules::number(record, quint32(column));
    if (!value || m_volumeunit <= 0)
        return u"--"_s;
    // Example: a value of 150000 with a unit of 100 becomes 1500 for column 13 and 1500.000 for
    // column 14, before the unit suffix is added.
    const char* format = kindOf(column) == Kind::Lots ? "%.0f" : "%.3f";
    return QVTools::withUnit(QString::asprintf(format, *value / m_volumeunit));
}

QString HuShenFundBaseTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    // Read once for all kinds; the volume kinds read the value again inside volumeText.
    const std::optional<double> value = QVListCellRules::number(record, quint32(column));
    switch (kindOf(column)) {
    case Kind::Reference:
        return QVListCellRules::referenceText(record, column, row);
    case Kind::Price:
        return QVListCellRules::format(value, "%.3f");
    case Kind::SignedPercent:
        return QVListCellRules::signedPercent(value);
    case Kind::TwoDecimals:
        return QVListCellRules::format(value, "%.2f");
    case Kind::Lots:
    case Kind::LotsThreeDecimals:
        return volumeText(record, column);
    case Kind::Amount:
        return QVListCellRules::withUnit(value);
    case Kind::None:
        // Any unlisted column falls through to an empty string.
        break;
    }
    return {};
}

QColor HuShenFundBaseTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    namespace Ids = QuoteDataTypeIds;
    switch (column) {
    case 55:
        return QVQuoteListController::cellColor(record, column);
    // Open, high, low, bid, ask and net value are coloured against the previous close.
    case 7: case 8: case 9: case 24: case 30: case 2722266:
        return QVListCellRules::judgedColor(QVListCellRules::number(record, quint32(column)),
                                            QVListCellRules::number(record, Ids::PreviousClose));
    case 10: case 199112: case 264648:
        // Latest, change percent and change all share one colour, taken from the sign of ChangeId.
        return QVListCellRules::signColor(QVListCellRules::number(record, quint32(ChangeId)));
    case 48: case 461256:
        return QVListCellRules::signColor(QVListCellRules::number(record, quint32(column)));
    // Buy volume and outer volume always take the rise colour, and sell volume and inner volume
    // the fall colour, whatever their values.
    case 14: case 25:
        return QVTools::riseColor();
    case 31: case 2820564:
        return QVTools::fallColor();
    default:
        return QVTools::neutralColor();
    }
}
