#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"

// Stand-in until its subsystem lands: the trade page (order entry), empty.
class JiaoYiViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    using QVBaseViewController::QVBaseViewController;
};
