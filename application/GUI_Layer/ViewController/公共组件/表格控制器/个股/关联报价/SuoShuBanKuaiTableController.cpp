/*
 * Implements the list of sectors a stock belongs to, on top of LinkedPageListController. A stock
 * key taken through requestForSuoShuBanKuaiWithLinkCode reloads the list from the top. Every reply
 * is applied, and for a first page row 0 is then announced. Each selection change announces its
 * row: the sector is remembered, the notification is posted, and the owner's callback gets the
 * same map. Cells cover four fields, and a double click opens the selected stock.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/SuoShuBanKuaiTableController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;

// Serves as both a column and a pushed field, so the column list, the data types and the merge
// list all use this one id.
constexpr quint32 RiseSpeedId = Ids::SectorRiseSpeed;

[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(u"SuoShuBanKuaiTableController"_s, SuoShuBanKuaiTableController::columns());
}

QList<int> SuoShuBanKuaiTableController::suoShuBanKuaiDataTypes()
{
    return {5, 55, 199112, int(RiseSpeedId)};
}

QVQuoteListLayout::Columns SuoShuBanKuaiTableController::columns()
{
    using L = QVQuoteListLayout;
    return {L::column(55, u"所属板块"_s, 96), L::column(199112, u"涨幅%"_s, 64), L::column(int(RiseSpeedId), u"涨速%"_s, 64),
            L::column(5, u"代码"_s, 64)};
}

void SuoShuBanKuaiTableController::initObjects()
{
    LinkedPageListController::initObjects();
    setDataTypes(suoShuBanKuaiDataTypes());
    setTableID(RecentlyViewedTableId);
}

void SuoShuBanKuaiTableController::resetObjectsToOriginalState()
{
    LinkedPageListController::resetObjectsToOriginalState();
    // Set after the base reset has run, so every reset ends with posting of selected-row changes
    // turned on.
    setPostSelectedRowDidChangedNotify(true);
}

void SuoShuBanKuaiTableController::requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey)
{
    if (takeLinkCode(stockKey))
        reloadFromTop();
}

void SuoShuBanKuaiTableController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // Taken before applyRequestData runs; the row-0 announcement depends on this value, not on the
    // state left after the apply.
    const bool firstPage = requestFromZero();
    applyRequestData(records, extension);
    // After any reselection, so the pane's lower list ends on the first sector.
    if (firstPage)
        postSuoShuBanKuaiDidChangedNotificationWithRow(0);
}

QList<quint32> SuoShuBanKuaiTableController::mergeDataTypes() const
{
    // Pushes update only the change percent and the rise speed.
    return {quint32(ChangePercentId), RiseSpeedId};
}

void SuoShuBanKuaiTableController::postSuoShuBanKuaiDidChangedNotificationWithRow(qint64 row)
{
    const QuoteRecord* record = pageRow(row);
    if (!record)
        return;
    // The sector is remembered even when the checks below stop the announcement.
    rememberSelectedStock(*record);
    const QString key = stockKeyOf(*record);
    const QuoteValue* name = record->get(Ids::StockName);
    // A row with no key or no name stays selected but is announced to nobody.
    if (key.isEmpty() || !name)
        return;
    // The map holds the key and the name as text; the notification goes out first, and the
    // callback gets the same value after it.
    const QVariant sector = QVariantMap{{u"linkCode"_s, record->get(Ids::StockKey)->toText()}, {u"name"_s, name->toText()}};
    notificationCenter()->post(AppNotification::SuoShuBanKuaiDidChangedNotification, sector);
    if (m_changeCallback)
        m_changeCallback(sector);
}

void SuoShuBanKuaiTableController::actionForTalbeViewSeclectionDidChange(qint64 row)
{
    // Every selection change of the table announces its row.
    postSuoShuBanKuaiDidChangedNotificationWithRow(row);
}

void SuoShuBanKuaiTableController::myTableIsSelected(QVListTable* sender)
{
    // A click announces nothing.
    Q_UNUSED(sender);
}

void SuoShuBanKuaiTableController::myTableIsDoubleClicked(QVListTable* sender)
{
    Q_UNUSED(sender);
    openSelectedStock();
}

QString SuoShuBanKuaiTableController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    switch (column) {
    case int(Ids::StockKey): case int(Ids::StockName):
        // The code and name columns take the shared reference text; any column not listed gives an
        // empty string.
        return Cells::referenceText(record, column, row);
    case int(ChangePercentId):
        return Cells::signedPercent(Cells::number(record, quint32(column)));
    case int(RiseSpeedId):
        return Cells::format(Cells::number(record, quint32(column)), "%.2f");
    default:
        return QString();
    }
}

QColor SuoShuBanKuaiTableController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case int(ChangePercentId): case int(RiseSpeedId):
        // Both percent columns take their colour from the sign of their own value.
        return Cells::signColor(Cells::number(record, quint32(column)));
    case int(Ids::StockName):
        return QVQuoteListController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}

ListContext SuoShuBanKuaiTableController::listContext(qint64 pagePosition) const
{
    return recentlyViewedContext(pagePosition);
}
