#pragma once

#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopViewController.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/RightTopPanelModel.h"

class QLabel;
class TestTopPanelModel;

// The minimal top panel on the contract base, for contract cases: a head with the three title
// fields, and a button bar with the self-stock button and, by its rule, the forum button.
class TestTopPanel : public RightTopViewController
{
    Q_OBJECT

public:
    TestTopPanel(RightTopPanelModel::Facts facts, const RightTopPanelModel::Services& dataServices,
                 ForumRule forumRule, const Services& services, QObject* parent = nullptr);

    TestTopPanelModel& testModel() const;
    QLabel* nowPriceTF() const { return m_price; }
    QLabel* zhangDieTF() const { return m_change; }
    QLabel* zhangFuTF() const { return m_changePercent; }

    static QWidget* layout(RightTopViewController& panel);

private:
    ForumRule m_rule;
    QLabel* m_price = nullptr;
    QLabel* m_change = nullptr;
    QLabel* m_changePercent = nullptr;
};
