#include "FamilyPageContainerController.h"

#include "PageChartHeader.h"
#include "PageIntradayChart.h"
#include "PageKLineChart.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/WindowController/QVHUDTipsWindowController.h"
#include "Platform/EmbeddedWebView.h"
#include "Platform/Endpoints.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"
#include "Platform/UserDefaults.h"
#include "Public/AppNotifications.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString TipsShownKey = u"F10SkinChangeTipsFlag"_s;
constexpr auto TipsShownFor = 5s;

// The code is the last part of the path, whatever it holds.
QString pageAddress(const QString& base, const QString& code)
{
    return base + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(code));
}

} // namespace

QString FamilyPageContainerController::companyProfileAddress() const
{
    return pageAddress(endpoints().companyProfileBase(), stockCode());
}

QString FamilyPageContainerController::diagnosisAddress() const
{
    return pageAddress(endpoints().diagnosisBase(), stockCode());
}

QVButton* FamilyPageContainerController::companyProfileButton() const
{
    return menu().geguZiliaoBtn;
}

void FamilyPageContainerController::geguClick(QObject* sender)
{
    showWebPage(sender, menu().geguZiliaoBtn, companyProfileAddress());
}

void FamilyPageContainerController::zhenGuClick(QObject* sender)
{
    showWebPage(sender, menu().zhenGuBtn, diagnosisAddress());
}

// The page replaces the charts: their pushes stop, and the panes below them go on the first move
// from a chart mode. Only the family's own button of the page shows it.
void FamilyPageContainerController::showWebPage(QObject* sender, QVButton* button, const QString& address)
{
    if (!button || sender != button)
        return;
    notificationCenter().post(AppNotification::closeHistoryFSNotification);
    if (!keepsTitleStripForWebPage())
        setViewForFKTitleHidden(true);
    deleteOrderForFK();
    setSelectedItem(button);
    if (PageKLineChart* kline = klineView())
        kline->chartView()->hide();
    if (PageIntradayChart* intraday = fenshiView())
        intraday->chartView()->hide();
    if (PageChartHeader* header = fenShiTitleView())
        header->headerView()->hide();
    if (webViewForGeGu())
        m_webWidget->show();
    // Shown before the tip: the view's first showing makes the window again, over any other.
    placeWebViewHolder();
    const FamilyPageOutlets& o = outlets();
    if (o.showAndHideRightBtn && !o.showAndHideRightBtn->isHidden())
        changeFrameFromFK();
    if (button == menu().geguZiliaoBtn)
        showHUDTipsWindow();
    loadWebViewForGeGu(address);
}

void FamilyPageContainerController::loadWebViewForGeGu(const QString& address)
{
    if (EmbeddedWebView* web = webViewForGeGu())
        web->loadAddress(QUrl(address));
    placeWebViewHolder();
}

// Over the charts, filling the chart area.
void FamilyPageContainerController::placeWebViewHolder()
{
    QWidget* holder = outlets().viewForWebView;
    QWidget* chartArea = outlets().superViewForFK;
    if (!holder || !chartArea)
        return;
    holder->setGeometry(chartArea->rect());
    holder->raise();
    holder->show();
}

void FamilyPageContainerController::hideWebPage()
{
    if (m_webWidget)
        m_webWidget->hide();
    if (QWidget* holder = m_outlets.viewForWebView)
        holder->hide();
}

// Centred on the main screen; the flag is written out at once, so the tip shows once per user.
void FamilyPageContainerController::showHUDTipsWindow()
{
    if (m_defaults->integerForKey(TipsShownKey) == 1)
        return;
    if (!m_hudTipsWC)
        m_hudTipsWC = std::make_unique<QVHUDTipsWindowController>();
    QWidget* tip = m_hudTipsWC->window();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect frame = screen->geometry();
        tip->move(frame.x() + (frame.width() - tip->width()) / 2, frame.y() + (frame.height() - tip->height()) / 2);
    }
    m_hudTipsWC->showWindow();
    QVHUDTipsWindowController* tips = m_hudTipsWC.get();
    m_timers->singleShot(TipsShownFor, tips, [tips] {
        if (tips->window()->isVisible())
            tips->close();
    });
    m_defaults->setObject(1, TipsShownKey);
    m_defaults->synchronize();
}
