#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

// Stand-in until the account information view lands: it counts the logouts it is asked for.
class JYUserInfoItemView : public QVBaseTradeView
{
public:
    using QVBaseTradeView::QVBaseTradeView;

    void loginOutEvent();

    int loginOutEventCalls = 0;
};
