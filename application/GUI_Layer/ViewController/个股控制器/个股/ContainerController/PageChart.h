#pragma once

class QString;
class QWidget;
class ReceiveDispatchData;

// A chart of a page container as the container drives it: the stock, its pushes, the indicator
// panel, the crosshair flags and the theme. The container takes the chart off the data service
// itself (removeObjectFromMapTable with dataRequester()).
class PageChart
{
public:
    virtual ~PageChart() = default;

    virtual QWidget* chartView() = 0;
    virtual ReceiveDispatchData* dataRequester() = 0;
    virtual void setStockCode(const QString& code) = 0;
    virtual void setMarket(const QString& market) = 0;
    virtual void order() = 0;
    virtual void deleteOrder() = 0;
    virtual void setShowCrossLine(bool show) = 0;
    virtual bool showCrossLine() const = 0;
    virtual void setShowFloatBox(bool show) = 0;
    virtual void setIndexViewHidden(bool hidden) = 0;
    virtual bool isIndexGraphHidden() const = 0;
    virtual void showIndexWithIdentifier(int identifier) = 0;
    // The crosshair: one step left or right; ESC removes it (true when one was shown).
    virtual void swipeCrossToLeft() = 0;
    virtual void swipeCrossToRight() = 0;
    virtual bool escToCancelCross() = 0;
    virtual void resetThemeToWhite() = 0;
    virtual void resetThemeToBlack() = 0;
};
