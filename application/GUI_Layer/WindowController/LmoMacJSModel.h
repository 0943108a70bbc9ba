#pragma once

#include "GUI_Layer/WindowController/WebLinkPolicy.h"

#include <QObject>
#include <QPointer>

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

    // Sets the bridge up on a page: a web channel carrying a new model, and a script
    // run at every document start that defines the global object with jumpToLink
    // (calls made before the channel is up are queued, not lost). Installing again
    // replaces the page's earlier model. Answers the model, owned by the page.
    static LmoMacJSModel* insertInto(WebPage* page);

private:
    WebLinkPolicy m_policy;
    // A plain object here keeps the web engine's headers out of this one.
    QPointer<QObject> m_jsContext;
};
