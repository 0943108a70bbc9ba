/*
 * Builds the frame of the right chart column: a bordered frame area that holds an upper chart
 * area, a fixed-height strip area and a lower chart area, stacked top to bottom. Each area
 * accessor loads the view first, so a caller always gets areas that exist. viewDidLoad then draws
 * the frame's top border.
 */
#include "GUI_Layer/ViewController/RightCustomViewForFKController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/IndexTitleView.h"

#include <QVBoxLayout>

namespace {

constexpr double TopBorderWidth = 1.0;

} // namespace

RightCustomViewForFKController::RightCustomViewForFKController(QObject* parent)
    : ViewController(parent)
{
}

void RightCustomViewForFKController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewState();
}

void RightCustomViewForFKController::setViewState()
{
    topContentView()->setTopBorder(true);
    // topContentView() has already loaded the view, so the member can be used directly from here
    // on.
    m_topContentView->setBorderWidth(TopBorderWidth);
    m_topContentView->setBorderColor(QColor(212, 221, 226));
}

QVBaseView* RightCustomViewForFKController::topContentView()
{
    // view() runs loadView on first reach, so the area pointers are set before they are returned.
    view();
    return m_topContentView;
}

QVBaseView* RightCustomViewForFKController::rightTopViewForF()
{
    view();
    return m_rightTopViewForF;
}

QVBaseView* RightCustomViewForFKController::indexTitleView()
{
    view();
    return m_indexTitleView;
}

QVBaseView* RightCustomViewForFKController::rightBottomViewForK()
{
    view();
    return m_rightBottomViewForK;
}

// The two charts share the height below the top border equally around the strip.
QWidget* RightCustomViewForFKController::loadView()
{
    m_topContentView = new QVBaseView;
    m_topContentView->setObjectName(QString::fromLatin1(metaObject()->className()));
    m_rightTopViewForF = new QVBaseView(m_topContentView);
    m_indexTitleView = new QVBaseView(m_topContentView);
    // The strip area has a fixed height, so only the two chart areas take a change of the column's
    // height.
    m_indexTitleView->setFixedHeight(IndexTitleView::PreferredHeight);
    m_rightBottomViewForK = new QVBaseView(m_topContentView);
    auto* areas = new QVBoxLayout(m_topContentView);
    // The top margin equals the border width, so the areas begin beneath the border line.
    areas->setContentsMargins(0, int(TopBorderWidth), 0, 0);
    areas->setSpacing(0);
    areas->addWidget(m_rightTopViewForF, 1);
    areas->addWidget(m_indexTitleView);
    areas->addWidget(m_rightBottomViewForK, 1);
    return m_topContentView;
}
