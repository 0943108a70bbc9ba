/*
 * Builds and animates the parts the trade login windows share. loginWindow wraps a layout's
 * content in a fixed-size window, and button and progressOverlay place children at given frames.
 * showLoginStarted and showLoginIdle switch the login button and the overlay between the busy and
 * the idle look, the overlay showing a tinted ramp built by progressGradient. errorPointsAtAccount
 * sorts a failure text between account and password.
 */
#include "Trade/GUI_Layer/Controls/TradeLoginForm.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "Platform/Gradient.h"
#include "Platform/TimerFactory.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QColor>
#include <QPointer>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TradeLoginForm {

namespace {

// A translucent blue tint for the done part; the clear colour has zero alpha, so the rest of the
// button shows through.
const QColor ProgressTint = QColor::fromRgbF(0.1f, 0.2f, 0.7f, 0.3f);
const QColor ProgressClear = QColor::fromRgbF(0.5f, 0.5f, 0.9f, 0.0f);
constexpr double ProgressEdge = 1e-4;
constexpr double OverlayCornerRadius = 3.0;
const QString LoginTitle = u"登录"_s;
const QString LoggingInTitle = u"登录中..."_s;

// A ramp keeps one colour per location, so the clear part starts a hair after the fraction to
// make the edge sharp.
Gradient progressGradient(double fraction)
{
    // Clamping keeps every stop inside 0..1, where gradient stops must lie: 1.4 becomes 1.0 and
    // -0.2 becomes 0.0.
    const double at = std::clamp(fraction, 0.0, 1.0);
    QGradientStops stops{{0.0, ProgressTint}, {at, ProgressTint}};
    // At 1.0 the whole ramp is tint, so no clear stops are added; at 0.2 the stops are tint at 0
    // and 0.2, then clear at 0.2001 and 1.
    if (at < 1.0)
        stops << QGradientStop(std::min(at + ProgressEdge, 1.0), ProgressClear) << QGradientStop(1.0, ProgressClear);
    return Gradient(stops);
}

} // namespace

JYBaseWindow* loginWindow(const QString& title, const QString& layoutName, const TradeLayoutRegistry* layouts)
{
    auto* built = new JYBaseWindow;
    built->setTitle(title);
    if (auto* content = QVBaseTradeView::loadFormNibName(layoutName, layouts)) {
        built->setContentView(content);
        // The size is fixed only when content exists; otherwise the window keeps its default size.
        built->setFixedSize(built->sizeHint());
    }
    return built;
}

WTButton* button(QWidget* parent, const char* name, const QRect& frame, const QString& title)
{
    auto* pressed = placed<WTButton>(parent, name, frame);
    pressed->setText(title);
    return pressed;
}

QVBaseView* progressOverlay(QWidget* parent, const QRect& loginFrame)
{
    auto* overlay = placed<QVBaseView>(parent, "hoverViewForLoginBtn", loginFrame);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setCornerRadius(OverlayCornerRadius);
    overlay->hide();
    return overlay;
}

void showProgress(QVBaseView* overlay, double fraction)
{
    if (!overlay)
        return;
    overlay->setGradient(progressGradient(fraction));
    overlay->setAngle(0);
    overlay->update();
}

void showLoginStarted(WTButton* login, QVBaseView* overlay, TimerFactory& timers, const QObject* context)
{
    if (login) {
        login->setText(LoggingInTitle);
        login->setEnabled(false);
    }
    if (overlay)
        overlay->show();
    showProgress(overlay, 0.2);
    // The QPointer turns null if the overlay is destroyed before the step fires, and showProgress
    // then does nothing.
    timers.singleShot(ProgressStep, context, [overlay = QPointer(overlay)] { showProgress(overlay, 0.6); });
}

void showLoginIdle(WTButton* login, QVBaseView* overlay)
{
    if (overlay)
        overlay->hide();
    if (login) {
        login->setText(LoginTitle);
        login->setEnabled(true);
    }
}

bool errorPointsAtAccount(const QString& error)
{
    static const QStringList accountWords = {u"户"_s, u"帐"_s, u"账"_s, u"号"_s};
    // A mention of the password word rules the account out first, whatever account words also
    // appear.
    return !error.contains(u"密码"_s) && std::any_of(accountWords.begin(), accountWords.end(),
                                                     [&error](const QString& word) { return error.contains(word); });
}

} // namespace TradeLoginForm
