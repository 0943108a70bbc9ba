/*
 * Supplies the request side of link-code lists. canRequest holds every request until a link code
 * is set, and addListKey sends the code as "linkcode". When the code changes, takeLinkCode and
 * reloadFromTop start a fresh first page.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/LinkedPageListController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Public/QVTools.h"
#include "Public/SelfStockStore.h"

#include <limits>

using namespace Qt::StringLiterals;

void LinkedPageListController::initObjects()
{
    QVQuoteListController::initObjects();
    m_linkCode.clear();
}

void LinkedPageListController::resetObjectsToOriginalState()
{
    setSelectedRowIndexs(std::nullopt);
    setRequestFromZero(true);
    setSelectedRowDidChange(true);
    stockModel()->setMainStockTableViewDataArray({});
}

quint64 LinkedPageListController::requestType() const
{
    return QVTableRequestModule::LinkedPage;
}

bool LinkedPageListController::canRequest() const
{
    return !m_linkCode.isEmpty();
}

void LinkedPageListController::addListKey(QVariantMap& params) const
{
    params.insert(u"linkcode"_s, m_linkCode);
}

bool LinkedPageListController::acceptsSortKey(qint64 sortID) const
{
    // The sort id is 64-bit but dataTypes holds ints. The range test comes first so that the
    // narrowing cast can never wrap a large id onto a requested column.
    return sortID >= std::numeric_limits<int>::min() && sortID <= std::numeric_limits<int>::max()
        && dataTypes().contains(int(sortID));
}

void LinkedPageListController::adjustPageWindow(QVRowRange& range) const
{
    // The first page of a link code fills the table, whatever rows happen to be visible.
    if (!requestFromZero())
        return;
    const QVBaseTableView* table = baseTable();
    // Without a table, the window length is 0.
    range.length = table ? rowsInHeight(table->viewport()->height(), table->rowHeight()) : 0;
}

bool LinkedPageListController::takeLinkCode(const QString& code)
{
    // Rejecting the current code means a repeated request for the same sector neither reloads nor
    // scrolls the table.
    if (code.isEmpty() || code == m_linkCode)
        return false;
    m_linkCode = code;
    return true;
}

void LinkedPageListController::reloadFromTop()
{
    resetObjectsToOriginalState();
    requestForMyTable();
    if (QVBaseTableView* table = baseTable())
        table->scrollToTop();
}
