#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

// Stand-in until its subsystem lands: the community page, empty.
class QuanZiViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;
};
