#pragma once

#include "Platform/ViewController.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class NotificationCenter;
class QKeyEvent;

// The base of every page and page container: the page's parameters (stock code and
// market), its id, a refresh flag, and the hooks through which owners call into it.
// The hooks are empty here. On destruction the page stops observing every name on
// its notification centre, so subclasses need not do it.
class QVBaseViewController : public ViewController
{
    Q_OBJECT

public:
    // A null centre means the shared one.
    explicit QVBaseViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    ~QVBaseViewController() override;

    // No map (nullopt) keeps the present parameters; otherwise they are replaced and
    // the stock code and market are read from "StockCode" and "Market" (absent keys
    // give empty values).
    void setParams(const std::optional<QVariantMap>& params);
    // A copy: changing it leaves the page's parameters alone.
    QVariantMap getParamsOfCurrentComponent() const;

    QString stockCode() const;
    void setStockCode(const QString& stockCode);
    QString market() const;
    void setMarket(const QString& market);
    qint64 controllerID() const;
    void setupControllerID(qint64 controllerID);
    bool shouldRefresh() const;
    void setShouldRefresh(bool shouldRefresh);

    virtual void refreshAllModules() {}
    virtual void layoutContentViews() {}
    virtual void keyDownFromSuper(QKeyEvent* event) { Q_UNUSED(event); }
    virtual void resetThemeToWhite() {}
    virtual void resetThemeToBlack() {}
    void viewDidLoad() override {}
    void viewDidAppear() override {}
    void viewDidDisappear() override {}

protected:
    NotificationCenter& notificationCenter() const;

private:
    NotificationCenter& m_center;
    QVariantMap m_params;
    QString m_stockCode;
    QString m_market;
    qint64 m_controllerID = 0;
    bool m_shouldRefresh = false;
};
