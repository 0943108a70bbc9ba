#pragma once

#include <QRect>
#include <QString>

class JYBaseWindow;
class QVBaseView;
class QWidget;
class TradeLayoutRegistry;
class WTButton;

// What the trade login windows share: the pieces of their layouts, the progress drawn over the
// login button and where a failure text sends the keyboard focus. GUI thread.
namespace TradeLoginForm {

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

// A failure text about the account rather than the password: it names none of "密码" and one of
// "户", "帐", "账", "号".
bool errorPointsAtAccount(const QString& error);

} // namespace TradeLoginForm
