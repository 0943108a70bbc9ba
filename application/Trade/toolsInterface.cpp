/*
 * Wraps platform services in small helpers: building a form from the layout registry, making
 * styled text, opening web addresses and queueing warning alerts. Each service parameter may be
 * null, and then the shared instance is used, so callers can pass their own. The short alert
 * overload forwards to the long one with null button texts, so the default labels apply. The
 * presenter's zero-based button index is shifted by AlertFirstButton before the caller's handler
 * sees it.
 */
#include "Trade/tools.h"

#include "Platform/AlertPresenter.h"
#include "Platform/UrlOpener.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/TradeStyledText.h"

#include <QUrl>

namespace {

// Any text that isNilOrEmpty rejects yields the fallback, so an empty button text still gets a
// default label.
QString orDefault(const QString& text, const QString& fallback)
{
    return tools::isNilOrEmpty(text) ? fallback : text;
}

} // namespace

QWidget* tools::loadFormNibName(const QString& layoutName, const TradeLayoutRegistry* layouts)
{
    // A null registry means the shared one.
    const TradeLayoutRegistry& registry = layouts ? *layouts : TradeLayoutRegistry::sharedInstance();
    return registry.build(layoutName);
}

TradeStyledText tools::nsstring2AttributedString(const QString& text, const std::optional<QColor>& color,
                                                 const std::optional<QFont>& font)
{
    // A null text becomes an empty one, so the styled text never holds a null string; color and
    // font stay unset unless given.
    return {text.isNull() ? QStringLiteral("") : text, color, font};
}

// isHTTPURLWithStr finds "http://" anywhere ("javascript:...http://"), so the text must also be a
// whole http or https URL, which the opener checks again.
void tools::openURLToSafariWithURLStr(const QString& address)
{
    if (!isHTTPURLWithStr(address))
        return;
    // Strict parsing turns a malformed address into an invalid URL, which is dropped without a
    // word.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid())
        UrlOpener::sharedInstance().open(url);
}

void tools::showAlertToWindow(QWidget* window, const QString& title, const QString& message,
                              const QString& iconImage, bool isNeedCancenBtn, AlertHandler completionHandler,
                              AlertPresenter* presenter)
{
    showAlertToWindow(window, title, message, iconImage, isNeedCancenBtn, QString(), QString(),
                      std::move(completionHandler), presenter);
}

void tools::showAlertToWindow(QWidget* window, const QString& title, const QString& message,
                              const QString& iconImage, bool isNeedCancenBtn, const QString& yesText,
                              const QString& noText, AlertHandler completionHandler, AlertPresenter* presenter)
{
    AlertRequest request;
    request.style = AlertRequest::Style::Warning;
    // The yes button is always added first and so gets index 0; the cancel button, when asked for,
    // is index 1.
    request.buttons << orDefault(yesText, QStringLiteral("确认"));
    if (isNeedCancenBtn)
        request.buttons << orDefault(noText, QStringLiteral("取消"));
    request.messageText = orDefault(title, QStringLiteral(""));
    request.informativeText = orDefault(message, QStringLiteral(""));
    if (!isNilOrEmpty(iconImage))
        request.imageName = iconImage;
    AlertPresenter& shown = presenter ? *presenter : AlertPresenter::sharedInstance();
    // The handler is moved into the callback; a null handler makes a click do nothing. Cancel,
    // index 1, reaches the handler as AlertFirstButton + 1.
    shown.queueSheet(window, request, [handler = std::move(completionHandler)](int buttonIndex) {
        if (handler)
            handler(AlertFirstButton + buttonIndex);
    });
}
