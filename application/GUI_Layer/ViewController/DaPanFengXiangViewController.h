#pragma once

#include "GUI_Layer/ViewController/BanKuaiReDianViewController.h"

// The market-direction tab of the sector container: its sectors reach the view with the
// market-direction flag.
class DaPanFengXiangViewController : public BanKuaiReDianViewController
{
    Q_OBJECT

public:
    static constexpr qint64 BlockID = 54152;
    static constexpr qint64 TableID = 334;

    using BanKuaiReDianViewController::BanKuaiReDianViewController;

    void viewDidLoad() override;
};
