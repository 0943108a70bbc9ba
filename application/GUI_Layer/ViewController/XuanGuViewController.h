#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

// Stand-in until its subsystem lands: the stock-picking web page, empty.
class XuanGuViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;
};
