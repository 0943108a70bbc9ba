/*
 * Declares the industry-sectors tab: a sector hot-spot page whose load sets the two ids below as
 * its block and table.
 */
#pragma once

#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

// The industry-sectors tab of the sector container.
class HangYeBanKuaiViewController : public BanKuaiReDianViewController
{
    Q_OBJECT

public:
    static constexpr qint64 BlockID = 52831;
    static constexpr qint64 TableID = 333;

    using BanKuaiReDianViewController::BanKuaiReDianViewController;

    void viewDidLoad() override;
};
