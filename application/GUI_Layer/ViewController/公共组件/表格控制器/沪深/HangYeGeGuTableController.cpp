/*
 * Lists the stocks of one sector under a title bar that shows the sector's stock count. A link
 * code passed to requestForHangYeGeGuWithLinkCode resets the list and requests its first page.
 * dealWithRequestData then selects the first row if no stock was chosen, announces the first page
 * and rewrites the title. Pushed rows gain the amplitude in updateData and the change fields in
 * computePushedFields. cellText and cellColor pick a format and color from each column's data-type
 * id.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
using Layout = QVQuoteListLayout;
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;

// These object names tie buildLayout, which creates the title widgets, to initObjects, which finds
// them with findChild; if one side's name changes, the lookup quietly returns null.
const QString TitleBarName = u"geGuTitleView"_s;
const QString TitleTextName = u"geGuTextField"_s;
const QColor CountColor(0, 150, 255);

QWidget* buildLayout(QVBaseTableViewController& controller)
{
    // Builds the standard list from columns(), then inserts a 26-pixel title bar holding a
    // rich-text label at index 0, above the table; the cast relies on the built root having a
    // QVBoxLayout.
    QWidget* root = QVQuoteListLayout::build(controller, HangYeGeGuTableController::columns());
    auto* bar = new QVBaseView(root);
    bar->setObjectName(TitleBarName);
    bar->setFixedHeight(26);
    auto* text = new QLabel(bar);
    text->setObjectName(TitleTextName);
    text->setTextFormat(Qt::RichText);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    barLayout->addWidget(text);
    static_cast<QVBoxLayout*>(root->layout())->insertWidget(0, bar);
    return root;
}

// Registers the layout during static initialization; the bool exists only so that the lambda runs.
[[maybe_unused]] const bool registeredLayout = [] {
    QVTableLayoutRegistry::sharedInstance().registerLayout(u"HangYeGeGuTableController"_s, buildLayout);
    return true;
}();

bool isTwoDecimalColumn(int column)
{
    switch (column) {
    // These ids print with two decimals; cellText checks this list before its switch, so an id
    // here never reaches that switch.
    case 6: case 7: case 8: case 9: case 10: case 48: case 264648: case 592888: case 592920: case 1247689:
    case 1771976: case 1968584: case 2034120: case 3250: case 3251: case 3252:
        return true;
    default:
        return false;
    }
}

// Volumes in lots of 100, rounded first or not.
QString lotsWithUnit(std::optional<double> value, const char* printfFormat)
{
    // Example: 12345 with "%.0f" gives "123", and with "%f" gives "123.450000", before withUnit
    // adds the unit; a missing value shows "--".
    return value ? QVTools::withUnit(QString::asprintf(printfFormat, *value / 100)) : u"--"_s;
}

// Double precision, unlike the reference rules.
QColor judgedAgainstPreviousClose(const QuoteRecord& record, int column)
{
    const std::optional<double> value = Cells::number(record, quint32(column));
    const std::optional<double> previous = Cells::number(record, Ids::PreviousClose);
    return value && previous ? QVTools::getJudgedColorOfTargetValue(*previous, *value) : QVTools::neutralColor();
}
}

QList<int> HangYeGeGuTableController::hangYeGeGuDataTypes()
{
    // Becomes dataTypes() in initObjects, and LinkedPageListController::acceptsSortKey sorts only
    // on ids in it, so column 1 (序号) is never a sort key.
    return {5,       55,      199112, 10,   592888, 592890, 264648, 48,      13,      1968584, 1247689,
            1771976, 84,      49,     7,    6,      8,      9,      2034120, 592920,  19,      18,
            14,      15,      3541450, 3475914, 3250, 3251, 3252,   2427336, 1640904};
}

QVQuoteListLayout::Columns HangYeGeGuTableController::columns()
{
    return {Layout::column(1, u"序号"_s, 48),    Layout::column(5, u"代码"_s),          Layout::column(55, u"名称"_s, 84),
            Layout::column(10, u"最新"_s),       Layout::column(199112, u"涨幅%"_s),    Layout::column(264648, u"涨跌"_s),
            Layout::column(48, u"涨速%"_s),      Layout::column(13, u"总手"_s, 84),     Layout::column(49, u"现手"_s),
            Layout::column(1968584, u"换手%"_s), Layout::column(1771976, u"量比"_s),    Layout::column(1247689, u"振幅%"_s),
            Layout::column(7, u"今开"_s),        Layout::column(8, u"最高"_s),          Layout::column(9, u"最低"_s),
            Layout::column(6, u"昨收"_s),        Layout::column(2034120, u"市盈(动)"_s), Layout::column(19, u"金额"_s, 84),
            Layout::column(3541450, u"总市值"_s, 90), Layout::column(3475914, u"流通市值"_s, 90)};
}

HangYeGeGuTableController::TitleLine HangYeGeGuTableController::titleLine(const QString& blockName, quint64 count)
{
    // Example: a two-character name with count 42 gives countStart 2 + 7 = 9 and countLength 2, so
    // the count is text.mid(9, 2).
    const QString number = QString::number(count);
    // "板块个股共有 " stands between the name and the count.
    return {u"%1板块个股共有 %2 只。"_s.arg(blockName, number), blockName.size() + 7, number.size()};
}

// Each of the three pieces is escaped on its own because countStart indexes the raw text; escaping
// the whole line first would let a "<" or "&" in the name shift the span.
QString HangYeGeGuTableController::titleHtml(const TitleLine& line)
{
    // The name comes from the server: never read it as markup.
    return line.text.left(line.countStart).toHtmlEscaped() + u"<span style=\"color:%1\">"_s.arg(CountColor.name())
         + line.text.mid(line.countStart, line.countLength).toHtmlEscaped() + u"</span>"_s
         + line.text.mid(line.countStart + line.countLength).toHtmlEscaped();
}

void HangYeGeGuTableController::initObjects()
{
    LinkedSectorListController::initObjects();
    setDataTypes(hangYeGeGuDataTypes());
    setTableInfo(u"HangYeGeGuStock"_s);
    setTableID(335);
    setBlockName(u""_s);
    // If the view was built from another layout these stay null, and setTitleViewTextField then
    // does nothing.
    m_geGuTitleView = view()->findChild<QVBaseView*>(TitleBarName);
    m_geGuTextField = view()->findChild<QLabel*>(TitleTextName);
    if (m_geGuTitleView) {
        m_geGuTitleView->setBackgroundColor(QColor(248, 249, 251));
        m_geGuTitleView->setTopBorder(true);
        m_geGuTitleView->setBorderWidth(1.0);
        m_geGuTitleView->setBorderColor(QColor(212, 221, 226));
    }
}

void HangYeGeGuTableController::resetObjectsToOriginalState()
{
    LinkedSectorListController::resetObjectsToOriginalState();
    // The inherited reset clears the remembered selection; this line turns posting of selection
    // changes back on for the new sector.
    setPostSelectedRowDidChangedNotify(true);
}

void HangYeGeGuTableController::requestForHangYeGeGuWithLinkCode(const QString& linkCode)
{
    if (!takeLinkCode(linkCode))
        return;
    // Clearing the selected code makes dealWithRequestData select the first row of the new
    // sector's page.
    setSelectedCode({});
    reloadFromTop();
}

void HangYeGeGuTableController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // Without the selected stock on the page: the first row when none was chosen, else none.
    const bool noStockChosen = selectedCode().isEmpty();
    setSelectedRowIndexs(noStockChosen && !records.isEmpty() ? std::optional(RowIndexes{qint64(begin())}) : std::nullopt);
    // Read before applyRequestData runs, so the first-page test is about the request that these
    // records answer.
    const bool firstPage = requestFromZero();
    applyRequestData(records, extension);
    if (firstPage)
        postTableFirstReloadNotification();
    setTitleViewTextField();
}

void HangYeGeGuTableController::postTableFirstReloadNotification()
{
    if (const QuoteRecord* row = pageRow(qint64(begin())))
        notificationCenter()->post(AppNotification::BanKuaiSwitchInQBHYTableNotification, selectionRecord(*row));
}

void HangYeGeGuTableController::setTitleViewTextField()
{
    // The count is allCodesNum, which showEmptyList sets to 0, so an empty sector reads as 0
    // stocks.
    if (m_geGuTextField)
        m_geGuTextField->setText(titleHtml(titleLine(blockName(), allCodesNum())));
}

void HangYeGeGuTableController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    // The selection goes out as a notification; no right-view block is involved here.
    notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, selectionRecord(*record));
    rememberSelectedStock(*record);
}

QList<quint32> HangYeGeGuTableController::mergeDataTypes() const
{
    // AmplitudeId is not in this list; updateData computes it from each push instead.
    return {10, 48, 1968584, 2034120, 49, 3541450, 19, 1771976, 8, 9, 3250, 3251, 3252, 6};
}

QuoteRecord HangYeGeGuTableController::updateData(const QuoteRecord& row, const QuoteRecord& pushed) const
{
    QuoteRecord merged = LinkedSectorListController::updateData(row, pushed);
    // From the pushed prices only; kept a number so the column sorts with the others.
    const std::optional<double> high = Cells::number(pushed, Ids::High);
    const std::optional<double> low = Cells::number(pushed, Ids::Low);
    const std::optional<double> previous = Cells::number(pushed, Ids::PreviousClose);
    // Example: high 10.5, low 9.8 and previous 10 give 7. A missing price or a zero previous close
    // leaves whatever amplitude the base merge produced.
    if (high && low && previous && *previous != 0)
        merged.set(AmplitudeId, QuoteValue((*high - *low) / *previous * 100));
    return merged;
}

void HangYeGeGuTableController::computePushedFields(QuoteRecord& row) const
{
    // Calls the static rule directly, so each pushed row gets both change fields, or loses both.
    HuShenBaseTableViewController::followChangeRule(row);
}

QString HangYeGeGuTableController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    // Serial, code, name and id 84 take the shared reference text, which also receives the row
    // index.
    if (column == 1 || column == int(Ids::StockKey) || column == int(Ids::StockName) || column == 84)
        return Cells::referenceText(record, column, row);
    const std::optional<double> value = Cells::number(record, quint32(column));
    if (isTwoDecimalColumn(column))
        return Cells::format(value, "%.2f");
    switch (column) {
    case int(ChangePercentId):
        return Cells::signedPercent(value);
    case 13: case 49:
        return lotsWithUnit(value, "%.0f");
    case 14: case 15:
        return lotsWithUnit(value, "%f");
    case 18: case 19: case 592890: case 1640904: case 2427336: case 3475914: case 3541450:
        return Cells::withUnit(value);
    default:
        return QString();
    }
}

QColor HangYeGeGuTableController::cellColor(const QuoteRecord& record, int column) const
{
    // Prices 7 to 10 are compared with the previous close, and change-style ids are judged on
    // their own value, with a missing value counting as 0. The name calls QVQuoteListController's
    // rule directly, and every other column is neutral.
    switch (column) {
    case 7: case 8: case 9: case 10:
        return judgedAgainstPreviousClose(record, column);
    case 48: case 199112: case 264648: case 592888: case 592890: case 3250: case 3251: case 3252:
        return QVTools::getColorByJudgeNumberValue(Cells::number(record, quint32(column)).value_or(0.0));
    case int(Ids::StockName):
        return QVQuoteListController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}

ListContext HangYeGeGuTableController::listContext(qint64 pagePosition) const
{
    ListContext context = LinkedSectorListController::listContext(pagePosition);
    context.requestType = ListContext::SectorConstituents;
    context.linkCode = linkCode();
    context.blockName = blockName();
    return context;
}

long HangYeGeGuTableController::lookUpByCodeInstance() const
{
    // sendLookUp records this instance, so a failure is matched against it for code look-ups.
    return QuoteInstanceIds::SectorLookupByCode;
}

qint32 HangYeGeGuTableController::blockIdFromReply(const QStringList& parts) const
{
    // Example: without m_isDPFX, "1A,name" gives 26; with it, "26" gives 26. Any other shape gives
    // 0, and receiveStuffData then shows an empty list.
    if (parts.size() == 2 && !m_isDPFX)
        return qint32(readHex(parts[0]));
    if (parts.size() == 1 && m_isDPFX)
        return readDecimal(parts[0]);
    return 0;
}

void HangYeGeGuTableController::showEmptyList()
{
    // The base clears the rows and sets the count to 0 before the title is rewritten, so the title
    // shows 0.
    LinkedSectorListController::showEmptyList();
    setTitleViewTextField();
}
