#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "RecordingListOf.h"

// A list double of the Shanghai and Shenzhen lists (RecordingListOf).
class RecordingMarketList : public RecordingListOf<HuShenBaseTableViewController>
{
    Q_OBJECT

public:
    using RecordingListOf::RecordingListOf;
};
