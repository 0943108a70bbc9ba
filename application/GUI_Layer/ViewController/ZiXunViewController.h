#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

// Stand-in until its subsystem lands: the news page, empty.
class ZiXunViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;
};
