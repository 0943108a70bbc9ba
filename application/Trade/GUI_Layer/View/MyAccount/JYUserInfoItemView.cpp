#include "Trade/GUI_Layer/View/MyAccount/JYUserInfoItemView.h"

void JYUserInfoItemView::loginOutEvent()
{
    ++loginOutEventCalls;
}
