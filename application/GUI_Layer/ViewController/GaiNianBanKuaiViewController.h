/*
 * Declares the concept-sectors tab: the base tab's behaviour, pointed at its own block and table
 * once loaded.
 */
#pragma once

#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

// The concept-sectors tab of the sector container.
class GaiNianBanKuaiViewController : public BanKuaiReDianViewController
{
    Q_OBJECT

public:
    static constexpr qint64 BlockID = 52830;
    static constexpr qint64 TableID = 332;

    using BanKuaiReDianViewController::BanKuaiReDianViewController;

    void viewDidLoad() override;
};
