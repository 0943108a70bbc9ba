#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

// Stand-in until its subsystem lands: the apps page, empty.
class YingYongViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;
};
