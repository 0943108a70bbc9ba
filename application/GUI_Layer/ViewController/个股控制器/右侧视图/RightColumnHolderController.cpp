/*
 * Builds a right-column holder's view when it is first needed. `loadView` runs the layout function
 * given at construction, or the class's `layoutResource` when none was given. It names the column
 * after the holder's runtime class and keeps its two slot widgets for the slot getters.
 */
#include "RightColumnHolderController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QVBoxLayout>

RightColumnHolderController::Layout RightColumnHolderController::stackedColumn(int topHeight)
{
    auto* column = new QVBaseView;
    auto* top = new QVBaseView(column);
    top->setFixedHeight(topHeight);
    auto* bottom = new QVBaseView(column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    // Stretch 1 gives the bottom slot all the height the fixed top leaves: a 600-pixel column with
    // `topHeight` 185 leaves 415 for the bottom.
    layout->addWidget(bottom, 1);
    return {column, top, bottom};
}

RightColumnHolderController::RightColumnHolderController(QObject* parent, LayoutFunction layout)
    : ViewController(parent)
    , m_layout(std::move(layout))
{
}

QVBaseView* RightColumnHolderController::rightTopView()
{
    // `view()` is called for its side effect, so loading can fill the slot pointer before it is
    // read; being a `QPointer`, it reads null once its widget is deleted.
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
    const Layout made = m_layout ? m_layout() : layoutResource();
    made.view->setObjectName(QString::fromLatin1(metaObject()->className()));
    m_rightTopView = made.rightTopView;
    m_rightBottomView = made.rightBottomView;
    return made.view;
}
