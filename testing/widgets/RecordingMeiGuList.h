#pragma once

#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/MeiGuBaseTableViewController.h"

#include "RecordingListOf.h"

// A list double of the US lists (RecordingListOf): the container's block arrives through
// setSeletedRowDidChangedBlock of the real US list base.
class RecordingMeiGuList : public RecordingListOf<MeiGuBaseTableViewController>
{
    Q_OBJECT

public:
    // The classes it stands for.
    static bool standsForAUsList(const QString& className);

    using RecordingListOf::RecordingListOf;
};
