#pragma once

#include "GUI_Layer/ViewController/QVSubMenuViewController.h"

// The information menu: one row; a click does nothing. Nothing shows it yet.
class ShowInfoSubMenuController : public QVSubMenuViewController
{
    Q_OBJECT

public:
    static const QStringList& titles();

    using QVSubMenuViewController::QVSubMenuViewController;

    void viewDidLoad() override;
};
