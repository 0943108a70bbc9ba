#pragma once

#include "GUI_Layer/Drawing/ChartTitleView.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageChartHeader.h"

#include <QColor>
#include <QVariantList>

#include <optional>

// The header of the single-stock charts and of the past-day intraday window: name and
// code, then either the legends of the two intraday lines or a price row (latest price,
// change percentage, change) coloured by the sign of the change. Prices take the
// decimals of the market (0 until a market is set). Hosts choose the display state;
// the colours are fixed, so themes do not reach it.
//
// Arrays: identity (name, code, kind "SingleStock" or another) and values (latest price,
// change percentage, change, optionally the average price). Shorter arrays than an
// operation reads are ignored; null entries keep their field's text.
class FenShiTitleView : public ChartTitleView, public PageChartHeader
{
    Q_OBJECT

public:
    static constexpr int PreferredHeight = 28;

    explicit FenShiTitleView(QObject* parent = nullptr);

    void viewDidLoad() override;
    void setViewState();

    QString market() const { return m_market; }
    // A null or unchanged market changes nothing.
    void setMarket(const std::optional<QString>& market) override;
    unsigned currentPrecisionType() const { return m_currentPrecisionType; }
    QColor defaultTextColor() const { return m_defaultTextColor; }

    QWidget* headerView() override { return view(); }
    void reloadStockNameAndTypeData(const QVariantList& identity) override;
    void reloadPriceTitleView(const QVariantList& values) override;
    void relayoutBasicObjects();
    void relayoutDetailObjects();

    // Display states.
    void showStockAndName() override;
    void showLinesType() override;
    void showPriceTitle() override;

    // "日K" for cycle 5 ... "60分钟" for 19; none outside the table.
    static std::optional<QString> getKLineCycleButtonName(int cycle);

    // The layout's views; reaching one loads the header.
    QVBaseView* contentView() { return loaded(m_contentView); }
    TitleTextField* stockName() { return loaded(m_stockName); }
    TitleTextField* stockCode() { return loaded(m_stockCode); }
    QVBaseView* detailView() { return loaded(m_detailView); }
    QVBaseView* linesTypeView() { return loaded(m_linesTypeView); }
    QVBaseView* priceTitleView() { return loaded(m_priceTitleView); }
    TitleTextField* zuiXinLineTypeTF() { return loaded(m_zuiXinLineTypeTF); }
    TitleTextField* averageLineTypeTF() { return loaded(m_averageLineTypeTF); }
    TitleTextField* zuiXinTextTF() { return loaded(m_zuiXinTextTF); }
    TitleTextField* zhangFuTextTF() { return loaded(m_zhangFuTextTF); }
    TitleTextField* zhangDieTextTF() { return loaded(m_zhangDieTextTF); }
    TitleTextField* nowPriceTF() { return loaded(m_nowPriceTF); }
    TitleTextField* zhangFuTF() { return loaded(m_zhangFuTF); }
    TitleTextField* zhangDieTF() { return loaded(m_zhangDieTF); }

protected:
    QWidget* loadView() override;

private:
    void buildLinesType();
    void buildPriceTitle();
    void setValueTexts(const QString& price, const QString& percentage, const QString& change, const QColor& color);
    void setLegend(TitleTextField* legend, const QString& text);

    QString m_market;
    unsigned m_currentPrecisionType = 0;
    QColor m_defaultTextColor;
    QPointer<QVBaseView> m_contentView;
    QPointer<TitleTextField> m_stockName;
    QPointer<TitleTextField> m_stockCode;
    QPointer<QVBaseView> m_detailView;
    QPointer<QVBaseView> m_linesTypeView;
    QPointer<QVBaseView> m_priceTitleView;
    QPointer<TitleTextField> m_zuiXinLineTypeTF;
    QPointer<TitleTextField> m_averageLineTypeTF;
    QPointer<TitleTextField> m_zuiXinTextTF;
    QPointer<TitleTextField> m_zhangFuTextTF;
    QPointer<TitleTextField> m_zhangDieTextTF;
    QPointer<TitleTextField> m_nowPriceTF;
    QPointer<TitleTextField> m_zhangFuTF;
    QPointer<TitleTextField> m_zhangDieTF;
};
