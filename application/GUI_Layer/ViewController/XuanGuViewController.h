#pragma once

#include "GUI_Layer/ViewController/WebContentViewController.h"

// Top-level page 4, stock picking: the stock-picking service, loaded afresh on every
// appearance, so each visit starts at the service's start page.
class XuanGuViewController : public WebContentViewController
{
    Q_OBJECT

public:
    static constexpr const char* PathAndQuery = "/stockpick?qs=return_stock&app=mac";

    explicit XuanGuViewController(const WebPageServices& services, QObject* parent = nullptr);

    QString address() const override;
};
