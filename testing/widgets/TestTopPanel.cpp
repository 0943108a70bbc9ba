#include "TestTopPanel.h"

#include "TestTopPanelModel.h"

#include "GUI_Layer/AppKit/QVButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const bool Registered = [] {
    RightTopViewController::registerLayout(QStringLiteral("TestTopPanel"), &TestTopPanel::layout);
    return true;
}();
}

TestTopPanel::TestTopPanel(RightTopPanelModel::Facts facts, const RightTopPanelModel::Services& dataServices,
                           ForumRule forumRule, const Services& services, QObject* parent)
    : RightTopViewController(std::make_unique<TestTopPanelModel>(std::move(facts), dataServices), forumRule,
                             services, parent),
      m_rule(forumRule)
{
    Q_UNUSED(Registered);
}

TestTopPanelModel& TestTopPanel::testModel() const
{
    return static_cast<TestTopPanelModel&>(model());
}

QWidget* TestTopPanel::layout(RightTopViewController& controller)
{
    auto& panel = static_cast<TestTopPanel&>(controller);
    auto* view = new QWidget;
    view->setFixedSize(240, 80);
    auto* rows = new QVBoxLayout(view);
    auto* head = new QHBoxLayout;
    panel.m_price = new QLabel(view);
    panel.m_change = new QLabel(view);
    panel.m_changePercent = new QLabel(view);
    head->addWidget(panel.m_price);
    head->addWidget(panel.m_change);
    head->addWidget(panel.m_changePercent);
    rows->addLayout(head);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(panel.makeSelfStockButton(view));
    if (panel.m_rule != ForumRule::None)
        buttons->addWidget(panel.makeForumButton(view));
    buttons->addStretch();
    rows->addLayout(buttons);
    panel.setTitleFields(panel.m_price, panel.m_change, panel.m_changePercent);
    return view;
}
