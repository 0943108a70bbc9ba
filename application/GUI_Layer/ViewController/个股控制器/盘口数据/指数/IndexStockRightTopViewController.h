#pragma once

#include "IndexFamilyTopViewController.h"
#include "IndexStockRightTopModel.h"

class QScrollArea;

// The top panel of the SH/SZ index page: head, twenty-two statistics in a scroll view, the
// self-stock button and the forum button (hidden in customised builds that set "HIDETVK").
class IndexStockRightTopViewController : public IndexFamilyTopViewController
{
    Q_OBJECT

public:
    explicit IndexStockRightTopViewController(const RightTopPanelModel::Services& dataServices = {},
                                              const Services& services = {}, QObject* parent = nullptr);

    IndexStockRightTopModel& panelModel() const;
    QScrollArea* stateScrollView() const { return m_stateScrollView; }

    static QWidget* layout(RightTopViewController& panel);

private:
    QScrollArea* m_stateScrollView = nullptr;
};
