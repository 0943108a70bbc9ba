#pragma once

#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class WebPage;

// The object web pages reach as the global window.LmoMacJSModel: a page opens a
// link in the system browser by calling jumpToLink(address). Only http and https
// addresses leave (see WebLinkPolicy). It lives as long as its page, and holds the
// page weakly. GUI thread only.
class LmoMacJSModel : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* GlobalName = "LmoMacJSModel";

    explicit LmoMacJSModel(WebLinkPolicy policy = WebLinkPolicy(), QObject* parent = nullptr);

    Q_INVOKABLE void jumpToLink(const QString& address);

    WebPage* jsContext() const;
    void setJsContext(WebPage* page);

    // The only origin ("scheme://host[:port]") whose main-frame pages may call; empty: any.
    QString allowedOrigin() const { return m_allowedOrigin; }
    void setAllowedOrigin(const QString& origin) { m_allowedOrigin = origin; }

    // Sets the bridge up on a page: a web channel carrying a new model, and a script
    // run at every document start of the main frame that defines the global object with
    // jumpToLink (calls made before the channel is up are queued, not lost). Given the
    // base address of a site, the global exists only in main-frame pages of that origin, and
    // the model refuses calls while the page shows another. Installing again replaces the
    // page's earlier model. Answers the model, owned by the page.
    static LmoMacJSModel* insertInto(WebPage* page, const QUrl& onlySite = QUrl());

    // "scheme://host[:port]" as pages see their own origin (no default port).
    static QString originOf(const QUrl& url);

private:
    bool callerAllowed() const;

    WebLinkPolicy m_policy;
    QString m_allowedOrigin;
    // A plain object here keeps the web engine's headers out of this one.
    QPointer<QObject> m_jsContext;
};
