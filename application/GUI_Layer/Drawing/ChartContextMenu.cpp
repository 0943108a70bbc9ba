#include "GUI_Layer/Drawing/ChartContextMenu.h"

#include "Public/SelfStockStore.h"

#include <QMenu>

namespace ChartContextMenu {

void addSelfStockItem(QMenu& menu, SelfStockStore& store, const QString& stockKey)
{
    const bool deleting = store.isSelfStock(stockKey);
    menu.addAction(deleting ? QStringLiteral("删除自选") : QStringLiteral("加入自选"), &menu,
                   [&store, stockKey, deleting] {
                       const bool listed = store.isSelfStock(stockKey);
                       if (deleting && listed)
                           store.deleteSelfStockToServer(stockKey);
                       else if (!deleting && !listed)
                           store.addSelfStockToServer(stockKey);
                   });
}

void popUp(std::unique_ptr<QMenu> menu, const QPoint& globalPosition)
{
    if (!menu)
        return;
    QMenu* shown = menu.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(globalPosition);
}

} // namespace ChartContextMenu
