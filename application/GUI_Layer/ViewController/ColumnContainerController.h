#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "GUI_Layer/ViewController/ChartColumnContainer.h"
#include "GUI_Layer/ViewController/RightChartColumn.h"

#include <memory>

class ContainerPartsFactory;

// The common part of the list containers that show a right chart column beside their lists
// (the market page's and the self-stock page's): the column, the parts factory its charts and
// the lists come from, the page's operations on the column, the pending toggle run when the
// container appears, the column's leaving when it disappears, and the two theme steps.
//
// Contract: GUI thread only. Subclasses free what they made from the parts before this base
// frees the column and then a factory of its own.
class ColumnContainerController : public QVBaseViewController, public ChartColumnContainer
{
    Q_OBJECT

public:
    // A null factory: one of the container's own over the shared services and the centre.
    ColumnContainerController(const RightChartColumn::Setup& column, QObject* parent, NotificationCenter* center,
                              ContainerPartsFactory* parts);
    ~ColumnContainerController() override;

    void viewDidAppear() override;
    void viewDidDisappear() override;
    // Each theme runs its two steps: the views (white in both themes), then the charts.
    void resetThemeToWhite() override;
    void resetThemeToBlack() override;
    void resetViewsThemeToWhite();
    void resetViewsThemeToBlack();
    void resetSubViewsThemeToWhite();
    void resetSubViewsThemeToBlack();

    // The right column's operations that the page uses.
    void setReloadFSTitleBlock(const RightChartColumn::TitleBlock& block) override;
    RightChartColumn::TitleBlock reloadFSTitleBlock() const;
    bool shouldChangeRightViewState() const override;
    void setShouldChangeRightViewState(bool pending) override;
    void showAndHideRightView() override;
    // The pending toggle, run first when the container appears.
    void viewWillAppear();

    RightChartColumn& rightColumn() { return *m_column; }
    ContainerPartsFactory& parts() { return *m_parts; }

protected:
    // The container's leaving: the column's charts by default.
    virtual void leaveScreen();
    // The theme the application has now.
    void applyCurrentTheme();

private:
    std::unique_ptr<ContainerPartsFactory> m_ownParts;
    ContainerPartsFactory* m_parts;
    RightChartColumn* m_column;
};
