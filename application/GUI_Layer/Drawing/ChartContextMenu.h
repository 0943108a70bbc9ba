#pragma once

#include <memory>

class QMenu;
class QPoint;
class QString;
class SelfStockStore;

// The charts' right-click menu, shared by the intraday and candlestick views.
namespace ChartContextMenu {

// Adds "删除自选" when the stock is listed, else "加入自选". The item does what its label said:
// if the list changed while the menu was open, choosing it changes nothing.
void addSelfStockItem(QMenu& menu, SelfStockStore& store, const QString& stockKey);

// Shows the menu at the global position; it deletes itself once closed.
void popUp(std::unique_ptr<QMenu> menu, const QPoint& globalPosition);

} // namespace ChartContextMenu
