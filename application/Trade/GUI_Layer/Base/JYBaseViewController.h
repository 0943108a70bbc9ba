#pragma once

#include "Platform/ViewController.h"

#include <QPointer>

class NotificationCenter;
class QVBaseTradeView;

// The base of the trade page's view controller, whose view is the page's top trade view. From
// the load of its view to its destruction it turns the application's and the trade side's
// notifications into hooks of that view: a quote reconnection and an account's data refresh
// reload its data while it is trade-visible; a skin reload, a logout (cause 0) and the
// application's close (cause 1) always reach it. The view appears and disappears with the
// controller's. Subclasses that override viewDidLoad or a hook call this one's. GUI thread only.
class JYBaseViewController : public ViewController
{
    Q_OBJECT

public:
    // A null centre means the shared one.
    explicit JYBaseViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    ~JYBaseViewController() override;

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;
    // The view's trade visibility; false without a trade view.
    bool isVisible() const;

    virtual void shouldReloadQuotaData();
    virtual void shouldReloadTradeData();
    virtual void shouldReloadThemes();
    virtual void shouldClearTradeDataWithTradeLogin();
    virtual void shouldClearTradeDataWithAppClose();

    QVBaseTradeView* jyView() const;
    void setJyView(QVBaseTradeView* view);

private:
    NotificationCenter& m_center;
    QPointer<QVBaseTradeView> m_jyView;
};
