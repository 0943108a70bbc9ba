// The candlestick drawing item's history-intraday pop-up and notifications.
#include "GUI_Layer/Drawing/KLinePlotItem.h"

#include "Platform/ChartGraph.h"
#include "Platform/ChartHostView.h"
#include "Platform/ChartPlotSpace.h"
#include "Platform/NotificationCenter.h"
#include "Platform/VirtualPointer.h"
#include "Public/AppNotifications.h"

#include <QObject>
#include <QWidget>

#include <cmath>

void KLinePlotItem::addNotifications()
{
    // The observer is registered under m_notificationOwner, and the close notification resets the
    // pop-up flag through closeWindowThenChangeIsHistoryFenShiPoped.
    m_notifications->addObserver(m_notificationOwner.get(),
                                 QString(AppNotification::closeHistoryFSNotificationAndChangeFlag),
                                 [this](const Notification&) { closeWindowThenChangeIsHistoryFenShiPoped(); });
}

bool KLinePlotItem::popHistoryFenshiWindow()
{
    // The result is true only when a pop-up was posted. When the window is already marked open,
    // the flag is cleared and nothing is posted, so the next call posts again.
    if (!m_isCrossLineShowed)
        return false;
    if (!m_isHistoryFenShiPoped) {
        methodToPopHistoryFenshiWindow();
        return true;
    }
    m_isHistoryFenShiPoped = false;
    return false;
}

void KLinePlotItem::methodToPopHistoryFenshiWindow()
{
    const QPointF global = m_pointer->globalPosition();
    m_cursor_position_x = global.x();
    // After a key step, the focused bar is used. Otherwise the bar nearest the pointer is used, so
    // 41.6 gives 42.
    const auto record = m_isFocusOnKLine ? m_focusPointXIndex : std::int32_t(std::trunc(pointerPosition(global) + 0.5));
    const QString time = timeWithXPoint(record);
    // When a record has no time, nothing is posted and the open flag is left as it was.
    if (time.isEmpty())
        return;
    // An absent value ends the payload before its key.
    QVariantMap payload{{QStringLiteral("dateStr"), time}};
    if (!m_market.isEmpty()) {
        payload.insert(QStringLiteral("market"), m_market);
        if (!m_stockCode.isEmpty()) {
            payload.insert(QStringLiteral("stockCode"), m_stockCode);
            payload.insert(QStringLiteral("titleData"), m_titleDataArray);
        }
    }
    m_notifications->post(QString(AppNotification::PopHistoryFenshiGraphNotification), payload);
    // The flag is set only after posting, so a failed lookup above leaves the window marked
    // closed.
    m_isHistoryFenShiPoped = true;
}

double KLinePlotItem::pointerPosition(const QPointF& global) const
{
    // Without a price graph there is no position to read: the first record stands in.
    const ChartGraph* price = m_plotView ? m_plotView->hostedGraph() : nullptr;
    if (!price)
        return 0;
    // Screen to the hosting view's window (its origin without one), then down to the graph.
    const ChartHostView* host = defaultLayerHostingView();
    const QWidget* window = host ? host->window() : nullptr;
    const QPointF inWindow = window ? window->mapFromGlobal(global) : QPointF(0, 0);
    const QWidget* surface = price->widget();
    const QPointF inSurface = window && surface ? surface->mapFrom(window, inWindow) : inWindow;
    return price->defaultPlotSpace()->plotPointForGraphPoint(price->graphPointFromWidgetPoint(inSurface)).x();
}

