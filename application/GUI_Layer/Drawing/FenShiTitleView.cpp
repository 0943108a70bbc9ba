#include "GUI_Layer/Drawing/FenShiTitleView.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/Drawing/ChartHeaderStyle.h"
#include "GUI_Layer/Drawing/TitleTextField.h"
#include "Platform/FrameConversion.h"
#include "Public/QVTools.h"

#include <map>

namespace {

constexpr double TextY = 3;
constexpr double DetailGap = 8;
constexpr double DetailWidth = 420;
// The second legend stands this far into the legends' view.
constexpr double AverageLegendX = 110;

QVBaseView* overlay(QWidget* parent)
{
    auto* view = new QVBaseView(parent);
    view->setGeometry(parent->rect());
    return view;
}

std::optional<double> numberAt(const QVariantList& values, qsizetype index)
{
    bool ok = false;
    const double number = values.at(index).toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

} // namespace

FenShiTitleView::FenShiTitleView(QObject* parent)
    : ChartTitleView(parent)
{
}

// The layout: name and code from the left, then the detail area with its two overlaid
// rows, the line legends and the price row.
QWidget* FenShiTitleView::loadView()
{
    m_contentView = newBar(560, PreferredHeight);
    m_stockName = newNameField(m_contentView);
    m_stockName->setFrameOrigin(QPointF(10, TextY));
    m_stockCode = newNameField(m_contentView);
    m_detailView = new QVBaseView(m_contentView);
    m_detailView->resize(int(DetailWidth), PreferredHeight);
    buildLinesType();
    buildPriceTitle();
    relayoutBasicObjects();
    return m_contentView;
}

void FenShiTitleView::buildLinesType()
{
    m_linesTypeView = overlay(m_detailView);
    m_zuiXinLineTypeTF = newLegend(QStringLiteral("一 最新"), ChartHeaderStyle::LatestLine, m_linesTypeView);
    m_zuiXinLineTypeTF->setFrameOrigin(QPointF(0, TextY));
    m_averageLineTypeTF = newLegend(QStringLiteral("一 均价"), ChartHeaderStyle::AverageLine, m_linesTypeView);
    m_averageLineTypeTF->setFrameOrigin(QPointF(AverageLegendX, TextY));
}

void FenShiTitleView::buildPriceTitle()
{
    m_priceTitleView = overlay(m_detailView);
    const QFont font = ChartHeaderStyle::textFont();
    const QColor label = ChartHeaderStyle::DefaultText;
    m_zuiXinTextTF = new TitleTextField(QStringLiteral("最新"), font, label, m_priceTitleView);
    m_zuiXinTextTF->setFrameOrigin(QPointF(0, TextY));
    m_nowPriceTF = new TitleTextField(QStringLiteral("--"), font, label, m_priceTitleView);
    m_zhangFuTextTF = new TitleTextField(QStringLiteral("涨幅"), font, label, m_priceTitleView);
    m_zhangFuTF = new TitleTextField(QStringLiteral("--"), font, label, m_priceTitleView);
    m_zhangDieTextTF = new TitleTextField(QStringLiteral("涨跌"), font, label, m_priceTitleView);
    m_zhangDieTF = new TitleTextField(QStringLiteral("--"), font, label, m_priceTitleView);
    relayoutDetailObjects();
}

void FenShiTitleView::viewDidLoad()
{
    ViewController::viewDidLoad();
    setViewState();
}

void FenShiTitleView::setViewState()
{
    m_contentView->setBackgroundColor(ChartHeaderStyle::BarBackground);
    m_contentView->setBottomBorder(true);
    m_contentView->setBorderWidth(1.0);
    m_contentView->setBorderColor(ChartHeaderStyle::BarBorder);
    m_defaultTextColor = ChartHeaderStyle::DefaultText;
    m_linesTypeView->setGeometry(m_detailView->rect());
    m_priceTitleView->setGeometry(m_detailView->rect());
}

void FenShiTitleView::setMarket(const std::optional<QString>& market)
{
    if (!market || *market == m_market)
        return;
    m_market = *market;
    m_currentPrecisionType = unsigned(QVTools::getPrecisionTypeWithMarket(m_market));
}

void FenShiTitleView::reloadStockNameAndTypeData(const QVariantList& identity)
{
    if (identity.size() < 3)
        return;
    view();
    setIfGiven(m_stockName, identity.at(0));
    setIfGiven(m_stockCode, identity.at(1));
    const bool singleStock = identity.at(2).toString() == QLatin1String("SingleStock");
    setLegend(m_zuiXinLineTypeTF, singleStock ? QStringLiteral("-- 最新") : QString());
    setLegend(m_averageLineTypeTF, singleStock ? QStringLiteral("-- 均价") : QString());
    relayoutBasicObjects();
}

void FenShiTitleView::reloadPriceTitleView(const QVariantList& values)
{
    if (values.size() < 3)
        return;
    view();
    const std::optional<double> price = numberAt(values, 0);
    const std::optional<double> percentage = numberAt(values, 1);
    const std::optional<double> change = numberAt(values, 2);
    const auto missing = [](const std::optional<double>& number) {
        return number && *number == QuoteDataTypeIds::NoValue;
    };
    if (missing(price) || missing(percentage) || missing(change)) {
        const QString none = QStringLiteral("--");
        setValueTexts(none, none, none, m_defaultTextColor);
        setLegend(m_zuiXinLineTypeTF, QStringLiteral("-- 最新"));
        setLegend(m_averageLineTypeTF, QStringLiteral("-- 均价"));
        relayoutDetailObjects();
        return;
    }
    const QColor color = !change || *change == 0 ? m_defaultTextColor
                         : *change > 0              ? QVTools::riseColor()
                                                    : QVTools::fallColor();
    const int decimals = int(m_currentPrecisionType);
    const QString priceText = price ? QVTools::number(price, decimals, 2, false) : m_nowPriceTF->text();
    const QString percentageText = !percentage ? m_zhangFuTF->text()
                                   : *percentage > 0 ? QString::asprintf("+%.2f%%", *percentage)
                                                     : QString::asprintf("%.2f%%", *percentage);
    const QString changeText = change ? QVTools::number(change, decimals, QVTools::PlusAndMinus, false)
                                      : m_zhangDieTF->text();
    setValueTexts(priceText, percentageText, changeText, color);
    if (price)
        setLegend(m_zuiXinLineTypeTF, QStringLiteral("最新：%1").arg(priceText));
    if (values.size() > 3 && !values.at(3).isNull())
        setLegend(m_averageLineTypeTF, QStringLiteral("均价：%1").arg(values.at(3).toString()));
    relayoutDetailObjects();
}

void FenShiTitleView::setValueTexts(const QString& price, const QString& percentage, const QString& change,
                                    const QColor& color)
{
    const std::pair<TitleTextField*, QString> fields[] = {
        {m_nowPriceTF, price}, {m_zhangFuTF, percentage}, {m_zhangDieTF, change}};
    for (const auto& [field, text] : fields) {
        field->setText(text);
        field->setTextColor(color);
        field->sizeToFit();
    }
}

void FenShiTitleView::setLegend(TitleTextField* legend, const QString& text)
{
    legend->setText(text);
    legend->sizeToFit();
}

void FenShiTitleView::relayoutBasicObjects()
{
    m_stockCode->setFrameOrigin(QPointF(m_stockName->xAfter(), TextY));
    FrameConversion::place(m_detailView, QRectF(QPointF(m_stockCode->xAfter(DetailGap), 0), QSizeF(m_detailView->size())));
}

void FenShiTitleView::relayoutDetailObjects()
{
    const TitleTextField* previous = m_zuiXinTextTF;
    for (TitleTextField* field : {m_nowPriceTF.data(), m_zhangFuTextTF.data(), m_zhangFuTF.data(),
                                  m_zhangDieTextTF.data(), m_zhangDieTF.data()}) {
        field->setFrameOrigin(QPointF(previous->xAfter(), TextY));
        previous = field;
    }
}

void FenShiTitleView::showStockAndName()
{
    view();
    m_linesTypeView->hide();
    m_priceTitleView->hide();
    relayoutBasicObjects();
}

void FenShiTitleView::showLinesType()
{
    view();
    m_linesTypeView->show();
    m_priceTitleView->hide();
    relayoutBasicObjects();
}

void FenShiTitleView::showPriceTitle()
{
    view();
    m_linesTypeView->hide();
    m_priceTitleView->show();
    relayoutDetailObjects();
}

std::optional<QString> FenShiTitleView::getKLineCycleButtonName(int cycle)
{
    static const std::map<int, QString> names = {
        {5, QStringLiteral("日K")},     {11, QStringLiteral("周K")},     {12, QStringLiteral("月K")},
        {13, QStringLiteral("季K")},    {14, QStringLiteral("年K")},     {15, QStringLiteral("1分钟")},
        {16, QStringLiteral("5分钟")},  {17, QStringLiteral("15分钟")},  {18, QStringLiteral("30分钟")},
        {19, QStringLiteral("60分钟")}};
    const auto found = names.find(cycle);
    return found != names.end() ? std::optional(found->second) : std::nullopt;
}
