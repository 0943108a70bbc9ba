#pragma once

#include "GUI_Layer/ViewController/RightChartColumn.h"

// What a page asks of a container whose right chart column it collapses and restores together
// with its title header: the block that shows a selected row's title record in the page's
// header, and the column toggle, run at once or left pending until the container next appears.
// A container without these is skipped by the page's toggle.
class ChartColumnContainer
{
public:
    virtual ~ChartColumnContainer() = default;

    virtual void setReloadFSTitleBlock(const RightChartColumn::TitleBlock& block) = 0;
    virtual bool shouldChangeRightViewState() const = 0;
    virtual void setShouldChangeRightViewState(bool pending) = 0;
    virtual void showAndHideRightView() = 0;
};
