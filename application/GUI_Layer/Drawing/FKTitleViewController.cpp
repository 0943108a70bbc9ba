/*
 * Builds and fills a one-line header bar of name, code and two legends. loadView makes the fields
 * and lays them out; viewDidLoad adds the background and a 6-point left border. reloadTitleView
 * writes name and code, then re-lays out, since each field's x follows the previous field's end.
 * The second legend's text comes from the row's market and code through averageLegendOf.
 */
#include "GUI_Layer/Drawing/FKTitleViewController.h"

#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/ChartHeaderStyle.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Public/QVTools.h"

namespace {

constexpr double LegendGap = 8;
constexpr double TextY = 5;
// The market is entry 5, so a row needs six entries.
constexpr qsizetype RowLength = 6;
const QColor LeftBorder(204, 211, 217);

} // namespace

FKTitleViewController::FKTitleViewController(QObject* parent)
    : ChartTitleView(parent)
{
}

// The layout: name and code after the left border, then the two legends.
QWidget* FKTitleViewController::loadView()
{
    m_fkTitleView = newBar(300, PreferredHeight);
    m_stockNameTF = newNameField(m_fkTitleView);
    m_stockNameTF->setFrameOrigin(QPointF(14, TextY));
    m_stockCodeTF = newNameField(m_fkTitleView);
    m_newestIdentifierTF = newLegend(QStringLiteral("一 最新"), ChartHeaderStyle::LatestLine, m_fkTitleView);
    m_averageLineTypeTF = newLegend(QStringLiteral("一 均线"), ChartHeaderStyle::AverageLine, m_fkTitleView);
    relayoutObjects();
    return m_fkTitleView;
}

void FKTitleViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_fkTitleView->setBackgroundColor(ChartHeaderStyle::BarBackground);
    m_fkTitleView->setLeftBorder(true);
    m_fkTitleView->setBorderWidth(6.0);
    m_fkTitleView->setBorderColor(LeftBorder);
}

void FKTitleViewController::reloadTitleView(const QVariantList& row)
{
    // The row is kept even when it is too short to be shown.
    m_dataArray = row;
    if (row.size() < RowLength)
        return;
    view();
    setIfGiven(m_stockNameTF, row.at(0));
    setIfGiven(m_stockCodeTF, row.at(1));
    // Runs after the name and code change so the fields after them follow the new widths. The
    // average legend is last, so resizing it afterwards moves nothing.
    relayoutObjects();
    m_averageLineTypeTF->setText(averageLegendOf(row.at(5).toString(), row.at(1).toString()));
    m_averageLineTypeTF->sizeToFit();
}

QString FKTitleViewController::averageLegendOf(const QString& market, const QString& code)
{
    // A-share, Hong Kong stock, US stock and fund markets always get the average legend, whatever
    // the code.
    switch (QVTools::getStockTypeWithMarket(market)) {
    case QVTools::AShare:
    case QVTools::HongKongStock:
    case QVTools::USStock:
    case QVTools::Fund:
        return QStringLiteral("一 均线");
    default:
        break;
    }
    // For other markets, these two codes get the lead legend; a Hong Kong index gets the average
    // one, and anything else an empty text.
    if (code == QLatin1String("1A0001") || code == QLatin1String("399001"))
        return QStringLiteral("一 领先");
    return QVTools::getStockTypeWithMarket(market) == QVTools::HongKongIndex ? QStringLiteral("一 均线") : QString();
}

void FKTitleViewController::relayoutObjects()
{
    // The code follows the name directly; the legends follow with an 8-point gap, all at y 5.
    m_stockCodeTF->setFrameOrigin(QPointF(m_stockNameTF->xAfter(), TextY));
    m_newestIdentifierTF->setFrameOrigin(QPointF(m_stockCodeTF->xAfter(LegendGap), TextY));
    m_averageLineTypeTF->setFrameOrigin(QPointF(m_newestIdentifierTF->xAfter(LegendGap), TextY));
}
