#pragma once

#include "Platform/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QVBaseView;
class SegmentedControl;

// What the two chart state bars under the single-stock page's charts share: the styled
// background, and the indicator control whose selected segment the bar tracks and reports to
// its host on every click. A second click on the selected segment unselects it, so the host can
// close the chart's indicator panel. The bars hold no quote data and make no requests.
class CurveStateBarController : public ViewController
{
    Q_OBJECT

public:
    static constexpr int BarHeight = 23;

    // The clicked segment and the one selected before it (-1 for none).
    using IndexControlBlock = std::function<void(int clicked, int previous)>;

    QVBaseView* contentView();
    SegmentedControl* indexSegment();
    // The indicator segment selected now; -1 for none.
    int preSelectedTag() const { return m_preSelectedTag; }

    const IndexControlBlock& indexControlBlock() const { return m_indexControlBlock; }
    // An empty callback keeps the installed one.
    void setIndexControlBlock(const IndexControlBlock& block);
    void indexSegmentAction(SegmentedControl* sender);

    virtual void initAllObjects();

protected:
    static constexpr int ControlTop = 2;
    static constexpr int ControlHeight = BarHeight - 2 * ControlTop;
    static constexpr int LeftMargin = 6;

    CurveStateBarController(const QStringList& indicators, QObject* parent);

    // The background with the indicator control at the left margin.
    QWidget* loadView() override;
    void viewDidLoad() override;

    // The indicator control without loading the view, for use while it loads.
    SegmentedControl* indexControl() const;
    // Puts the control at x in the bar, as tall as the bar allows and as wide as its segments.
    static void placeControl(SegmentedControl* control, int x);

private:
    QStringList m_indicators;
    QPointer<QVBaseView> m_contentView;
    QPointer<SegmentedControl> m_indexSegment;
    IndexControlBlock m_indexControlBlock;
    int m_preSelectedTag = -1;
};
