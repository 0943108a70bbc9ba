#pragma once

#include <QRect>
#include <QString>

#include <chrono>

class JYBaseWindow;
class QObject;
class QVBaseView;
class QWidget;
class TimerFactory;
class TradeLayoutRegistry;
class WTButton;

// What the trade login windows share: the pieces of their layouts, the progress drawn over the
// login button and where a failure text sends the keyboard focus. GUI thread.
namespace TradeLoginForm {

// How long each step of the drawn progress lasts.
inline constexpr std::chrono::milliseconds ProgressStep{300};

// A window of that title holding the content view the layout builds, fixed at the size it
// asks for; an empty one when the layout builds no trade view.
JYBaseWindow* loginWindow(const QString& title, const QString& layoutName, const TradeLayoutRegistry* layouts);

// A new child of the parent with that object name and frame.
template <class Widget>
Widget* placed(QWidget* parent, const char* name, const QRect& frame)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(frame);
    return widget;
}

WTButton* button(QWidget* parent, const char* name, const QRect& frame, const QString& title);

// The hidden view the progress is drawn in, over the login button, letting the clicks pass.
QVBaseView* progressOverlay(QWidget* parent, const QRect& loginFrame);

// The overlay redrawn tinted from the left up to the fraction (clamped to 0..1), clear after it;
// nothing for a null overlay.
void showProgress(QVBaseView* overlay, double fraction);

// A login under way: the button says "登录中..." and is disabled; the overlay shows the progress
// at 0.2, and at 0.6 a step later while the context lives. Null parts are left alone.
void showLoginStarted(WTButton* login, QVBaseView* overlay, TimerFactory& timers, const QObject* context);
// Back to idle: the button says "登录" and is enabled, the overlay hidden. Null parts are left alone.
void showLoginIdle(WTButton* login, QVBaseView* overlay);

// A failure text about the account rather than the password: it names none of "密码" and one of
// "户", "帐", "账", "号".
bool errorPointsAtAccount(const QString& error);

} // namespace TradeLoginForm
