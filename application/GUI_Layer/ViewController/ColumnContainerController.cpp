/*
 * Holds a right chart column for a container and passes the container's theme changes, appearance,
 * disappearance, column toggle and title block on to it. The caller supplies the parts factory;
 * for a null one, a factory is made here with the notification centre and kept for the
 * controller's life. The column is built from that factory. Appearing runs the column's
 * viewWillAppear step, and disappearing cancels the column's subscriptions after the base's
 * handling.
 */
#include "GUI_Layer/ViewController/ColumnContainerController.h"

#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

ColumnContainerController::ColumnContainerController(const RightChartColumn::Setup& column, QObject* parent,
                                                     NotificationCenter* center, ContainerPartsFactory* parts)
    : QVBaseViewController(parent, center)
    , m_ownParts(parts ? nullptr : std::make_unique<ContainerPartsFactory>(QVTableServices{.notifications = center}))
    , m_parts(parts ? parts : m_ownParts.get())
    , m_column(new RightChartColumn(column, *m_parts, this))
{
}

// The column goes before the factory that made its charts.
ColumnContainerController::~ColumnContainerController()
{
    delete m_column;
}

void ColumnContainerController::applyCurrentTheme()
{
    // Any theme other than Black is treated as the white theme.
    if (QVThemeManager::currentThemeType() == QVThemeManager::Black)
        resetThemeToBlack();
    else
        resetThemeToWhite();
}

void ColumnContainerController::resetThemeToWhite()
{
    // The container's own views are reset first, then the column's charts.
    resetViewsThemeToWhite();
    resetSubViewsThemeToWhite();
}

void ColumnContainerController::resetThemeToBlack()
{
    resetViewsThemeToBlack();
    resetSubViewsThemeToBlack();
}

void ColumnContainerController::resetViewsThemeToWhite()
{
    RightChartColumn::resetViewsTheme(view());
}

// The dark theme paints the container's own backgrounds white too.
void ColumnContainerController::resetViewsThemeToBlack()
{
    RightChartColumn::resetViewsTheme(view());
}

void ColumnContainerController::resetSubViewsThemeToWhite()
{
    m_column->resetSubViewsThemeToWhite();
}

void ColumnContainerController::resetSubViewsThemeToBlack()
{
    m_column->resetSubViewsThemeToBlack();
}

void ColumnContainerController::viewDidAppear()
{
    // viewDidAppear calls viewWillAppear itself before the base's handling, so the column's appear
    // step runs each time the view appears.
    viewWillAppear();
    QVBaseViewController::viewDidAppear();
}

void ColumnContainerController::viewWillAppear()
{
    m_column->viewWillAppear();
}

void ColumnContainerController::viewDidDisappear()
{
    QVBaseViewController::viewDidDisappear();
    // The base's handling runs first, then the column's subscriptions are cancelled.
    leaveScreen();
}

void ColumnContainerController::leaveScreen()
{
    m_column->deleteOrderForRightView();
}

void ColumnContainerController::setReloadFSTitleBlock(const RightChartColumn::TitleBlock& block)
{
    m_column->setReloadFSTitleBlock(block);
}

RightChartColumn::TitleBlock ColumnContainerController::reloadFSTitleBlock() const
{
    return m_column->reloadFSTitleBlock();
}

bool ColumnContainerController::shouldChangeRightViewState() const
{
    return m_column->shouldChangeRightViewState();
}

void ColumnContainerController::setShouldChangeRightViewState(bool pending)
{
    m_column->setShouldChangeRightViewState(pending);
}

void ColumnContainerController::showAndHideRightView()
{
    m_column->showAndHideRightView();
}
