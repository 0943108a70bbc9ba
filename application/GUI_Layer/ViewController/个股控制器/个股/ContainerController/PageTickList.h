#pragma once

#include "Platform/ViewController.h"

class QVButton;
class ReceiveDispatchData;

// The tick list of a page container's right column, as the container drives it.
class PageTickList : public ViewController
{
public:
    using ViewController::ViewController;

    // What the container takes off the data service.
    virtual ReceiveDispatchData* dataRequester() const = 0;
    virtual void requestForDealDetailData(const QString& code, const QString& market) = 0;
    virtual void order() = 0;
    virtual void deleteOrder() = 0;
    // The stock whose ticks the list takes, before a request.
    virtual void setStockCode(const QString& code) = 0;
    virtual void setMarket(const QString& market) = 0;
    virtual void clearCacheDataAndReset() = 0;
    // The capital-flow switch; null for lists without one.
    virtual QVButton* capitalBtn() const = 0;
    virtual void capitalBtnClicked() = 0;
    // Brings the last tick into view.
    virtual void scrollDealDetailsToLastRow() = 0;
    virtual void resetThemeToWhite() = 0;
    virtual void resetThemeToBlack() = 0;
};
