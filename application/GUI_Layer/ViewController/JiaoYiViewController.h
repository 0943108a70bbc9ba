#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

class TradeAndQuotaMutual;

// Stand-in until its subsystem lands: the trade page (order entry), empty. While it is on
// screen the trade bridge knows the trade tab is visible.
class JiaoYiViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    // A null bridge means the shared one.
    JiaoYiViewController(QObject* parent, NotificationCenter* center, TradeAndQuotaMutual* bridge = nullptr);

    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    TradeAndQuotaMutual& m_bridge;
};
