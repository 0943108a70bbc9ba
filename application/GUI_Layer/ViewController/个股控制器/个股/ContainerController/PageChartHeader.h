#pragma once

#include <QVariantList>

#include <optional>

class QWidget;

// The header in a page container's title strip: stock name and kind, and either the intraday
// line legend, the price line, or the name alone.
class PageChartHeader
{
public:
    virtual ~PageChartHeader() = default;

    virtual QWidget* headerView() = 0;
    virtual void setMarket(const std::optional<QString>& market) = 0;
    virtual void reloadStockNameAndTypeData(const QVariantList& identity) = 0;
    virtual void reloadPriceTitleView(const QVariantList& values) = 0;
    virtual void showLinesType() = 0;
    virtual void showPriceTitle() = 0;
    virtual void showStockAndName() = 0;
};
