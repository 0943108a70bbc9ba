/*
 * Builds a fixed-height bar that holds one segmented indicator control, and turns each click into
 * a callback with the clicked segment and the one selected before it. The view loads lazily: the
 * public accessors force the load, and viewDidLoad then styles the bar and clears the selection.
 */
#include "CurveStateBarController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "Platform/SegmentedControl.h"

namespace {

constexpr int IndicatorSegmentWidth = 46;

} // namespace

CurveStateBarController::CurveStateBarController(const QStringList& indicators, QObject* parent)
    : ViewController(parent)
    , m_indicators(indicators)
{
}

QVBaseView* CurveStateBarController::contentView()
{
    // Forces the view to load, because loading is what sets this pointer.
    view();
    return m_contentView;
}

SegmentedControl* CurveStateBarController::indexSegment()
{
    view();
    return m_indexSegment;
}

void CurveStateBarController::setIndexControlBlock(const IndexControlBlock& block)
{
    if (block)
        m_indexControlBlock = block;
}

// The callback sees the state before the click. With nothing selected, clicking 1 reports (1, -1)
// and selects it. Clicking 1 again reports (1, 1) and unselects it, back to -1. Clicking 0 then
// reports (0, -1).
void CurveStateBarController::indexSegmentAction(SegmentedControl* sender)
{
    const int clicked = sender->selectedSegment();
    if (m_indexControlBlock)
        m_indexControlBlock(clicked, m_preSelectedTag);
    if (clicked == m_preSelectedTag) {
        m_indexSegment->setSelected(false, clicked);
        m_preSelectedTag = -1;
    } else {
        m_preSelectedTag = clicked;
    }
}

void CurveStateBarController::initAllObjects()
{
    m_preSelectedTag = -1;
    m_contentView->setBackgroundColor(PanKouColors::PanelFill);
    m_contentView->setTopBorder(true);
    m_contentView->setBorderWidth(1.0);
    m_contentView->setBorderColor(PanKouColors::Border);
}

QWidget* CurveStateBarController::loadView()
{
    m_contentView = new QVBaseView;
    // With BarHeight 23 and ControlTop 2, the control is 19 high, leaving 2 above it and 2 below.
    m_contentView->setFixedHeight(BarHeight);
    m_indexSegment = new SegmentedControl(m_indicators, SegmentedControl::TrackingMode::SelectOne, m_contentView);
    for (int segment = 0; segment < m_indexSegment->segmentCount(); ++segment)
        m_indexSegment->setWidth(IndicatorSegmentWidth, segment);
    placeControl(m_indexSegment, LeftMargin);
    connect(m_indexSegment, &SegmentedControl::action, this, [this] { indexSegmentAction(m_indexSegment); });
    return m_contentView;
}

void CurveStateBarController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initAllObjects();
}

SegmentedControl* CurveStateBarController::indexControl() const
{
    return m_indexSegment;
}

void CurveStateBarController::placeControl(SegmentedControl* control, int x)
{
    control->setGeometry(x, ControlTop, control->sizeHint().width(), ControlHeight);
}
