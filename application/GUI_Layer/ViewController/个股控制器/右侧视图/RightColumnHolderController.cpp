#include "RightColumnHolderController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QVBoxLayout>

RightColumnHolderController::RightColumnHolderController(QObject* parent, int topHeight)
    : ViewController(parent)
    , m_topHeight(topHeight)
{
}

QVBaseView* RightColumnHolderController::rightTopView()
{
    view();
    return m_rightTopView;
}

QVBaseView* RightColumnHolderController::rightBottomView()
{
    view();
    return m_rightBottomView;
}

QWidget* RightColumnHolderController::loadView()
{
    auto* column = new QVBaseView;
    m_rightTopView = new QVBaseView(column);
    m_rightTopView->setFixedHeight(m_topHeight);
    m_rightBottomView = new QVBaseView(column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rightTopView);
    layout->addWidget(m_rightBottomView, 1);
    return column;
}
