/*
 * Fixes the sector-hotspot controller to one block and table pair, which is applied after the base
 * class has loaded.
 */
#pragma once

#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

// The all-sectors tab of the sector container.
class QuanBuBanKuaiViewController : public BanKuaiReDianViewController
{
    Q_OBJECT

public:
    static constexpr qint64 BlockID = 61478;
    static constexpr qint64 TableID = 331;

    using BanKuaiReDianViewController::BanKuaiReDianViewController;

    void viewDidLoad() override;
};
