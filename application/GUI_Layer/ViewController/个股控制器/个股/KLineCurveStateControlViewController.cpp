/*
 * Extends the indicator bar with a two-segment ex-rights control placed before the indicator
 * control. loadView builds the base bar, adds the control at the left margin and shifts the
 * indicator control to its right. initAllObjects fills the title segment from the "ExRightType"
 * default. A click passes the clicked segment index to the installed callback.
 */
#include "KLineCurveStateControlViewController.h"

#include "GUI_Layer/ViewController/ExRightSubMenuViewController.h"
#include "Platform/SegmentedControl.h"
#include "Platform/UserDefaults.h"

namespace {

constexpr int TitleSegment = 0;
constexpr int MenuSegment = 1;
constexpr int TitleSegmentWidth = 64;
constexpr int MenuSegmentWidth = 20;
constexpr int ControlGap = 8;

// An invalid state gives the first title. Otherwise the state string is looked up in states() and
// the title at the same row is returned; a missing state gives an empty string. Example: a state
// equal to states()[2] gives titles()[2].
QString exRightTitleOfState(const QVariant& state)
{
    if (!state.isValid())
        return ExRightSubMenuViewController::titles().at(0);
    const qsizetype row = ExRightSubMenuViewController::states().indexOf(state.toString());
    return row < 0 ? QString() : ExRightSubMenuViewController::titles().at(row);
}

} // namespace

KLineCurveStateControlViewController::KLineCurveStateControlViewController(QObject* parent, UserDefaults* defaults)
    : CurveStateBarController(
          {QStringLiteral("MACD"), QStringLiteral("KDJ"), QStringLiteral("RSI"), QStringLiteral("BOLL"),
           QStringLiteral("CCI")},
          parent)
    , m_defaults(defaults ? defaults : &UserDefaults::standardUserDefaults())
{
}

SegmentedControl* KLineCurveStateControlViewController::ex_rightSegment()
{
    // view() loads the bar first, so the control exists.
    view();
    return m_ex_rightSegment;
}

void KLineCurveStateControlViewController::initAllObjects()
{
    CurveStateBarController::initAllObjects();
    // The base objects are set up before the title is written.
    m_ex_rightSegment->setLabel(exRightTitleOfState(m_defaults->objectForKey(QStringLiteral("ExRightType"))),
                                TitleSegment);
}

QString KLineCurveStateControlViewController::getEx_rightTitle()
{
    return ex_rightSegment()->labelForSegment(TitleSegment);
}

void KLineCurveStateControlViewController::updateEx_rightTitle(const QVariant& title)
{
    if (title.typeId() == QMetaType::QString)
        ex_rightSegment()->setLabel(title.toString(), TitleSegment);
}

void KLineCurveStateControlViewController::relayoutButtons()
{
    view();
    placeIndexSegment();
}

void KLineCurveStateControlViewController::setEx_rightControlBlock(const ExRightControlBlock& block)
{
    // An empty callback is ignored rather than clearing the installed one.
    if (block)
        m_ex_rightControlBlock = block;
}

void KLineCurveStateControlViewController::ex_rightSegmentAction(SegmentedControl* sender)
{
    // Forwards 0 for the title segment and 1 for the menu segment. Without a callback nothing
    // happens.
    const int clicked = sender->selectedSegment();
    if (m_ex_rightControlBlock)
        m_ex_rightControlBlock(clicked);
}

QWidget* KLineCurveStateControlViewController::loadView()
{
    QWidget* bar = CurveStateBarController::loadView();
    // The title segment starts with no text until initAllObjects sets it.
    m_ex_rightSegment = new SegmentedControl({QString(), QStringLiteral("▾")},
                                             SegmentedControl::TrackingMode::Momentary, bar);
    m_ex_rightSegment->setWidth(TitleSegmentWidth, TitleSegment);
    m_ex_rightSegment->setWidth(MenuSegmentWidth, MenuSegment);
    placeControl(m_ex_rightSegment, LeftMargin);
    connect(m_ex_rightSegment, &SegmentedControl::action, this,
            [this] { ex_rightSegmentAction(m_ex_rightSegment); });
    // Runs after the ex-rights control is placed, since the indicator's x is taken from its
    // geometry.
    placeIndexSegment();
    return bar;
}

void KLineCurveStateControlViewController::placeIndexSegment()
{
    // Reads the controls directly: the view may still be loading.
    const QRect exRight = m_ex_rightSegment->geometry();
    // Example: ex-rights at x 10, width 84 puts the indicators at x 102; hidden ex-rights puts
    // them at x 10. The y stays as it is.
    const int x = m_ex_rightSegment->isHidden() ? exRight.x() : exRight.x() + exRight.width() + ControlGap;
    SegmentedControl* indicators = indexControl();
    indicators->move(x, indicators->y());
}
