#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuBaseTableViewController.h"

#include "RecordingListOf.h"

// A list double of the Hong Kong lists (RecordingListOf): the container's block arrives through
// setSeletedRowDidChangedBlock of the real Hong Kong list base.
class RecordingGangGuList : public RecordingListOf<GangGuBaseTableViewController>
{
    Q_OBJECT

public:
    // The classes it stands for.
    static bool standsForAHongKongList(const QString& className);

    using RecordingListOf::RecordingListOf;
};
