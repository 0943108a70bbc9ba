#include "GUI_Layer/Drawing/IndexTitleView.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/ChartHeaderStyle.h"
#include "GUI_Layer/Drawing/TitleTextField.h"

namespace {

constexpr double LegendGap = 8;
constexpr double TextY = 5;

} // namespace

IndexTitleView::IndexTitleView(QObject* parent)
    : ChartTitleView(parent)
{
}

// The layout: the name at the left, the two legends after it.
QWidget* IndexTitleView::loadView()
{
    m_contentView = newBar(300, PreferredHeight);
    m_indexNameAndStockTF = newNameField(m_contentView);
    m_indexNameAndStockTF->setFrameOrigin(QPointF(10, TextY));
    m_newestIdentifierTF = newLegend(QStringLiteral("一 最新"), ChartHeaderStyle::LatestLine, m_contentView);
    m_averageLineTypeTF = newLegend(QStringLiteral("一 均线"), ChartHeaderStyle::AverageLine, m_contentView);
    relayoutObjects();
    return m_contentView;
}

void IndexTitleView::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewState();
}

void IndexTitleView::setViewState()
{
    m_contentView->setTopBorder(true);
    m_contentView->setBottomBorder(true);
    m_contentView->setBorderWidth(1.0);
    m_contentView->setBorderColor(ChartHeaderStyle::BarBorder);
    m_contentView->setBackgroundColor(ChartHeaderStyle::BarBackground);
}

void IndexTitleView::updateIndexTitleView(const std::optional<QString>& text)
{
    view();
    if (text) {
        m_indexNameAndStockTF->setText(*text);
        m_indexNameAndStockTF->sizeToFit();
    }
    relayoutObjects();
}

void IndexTitleView::relayoutObjects()
{
    m_newestIdentifierTF->setFrameOrigin(QPointF(m_indexNameAndStockTF->xAfter(LegendGap), TextY));
    m_averageLineTypeTF->setFrameOrigin(QPointF(m_newestIdentifierTF->xAfter(LegendGap), TextY));
}
