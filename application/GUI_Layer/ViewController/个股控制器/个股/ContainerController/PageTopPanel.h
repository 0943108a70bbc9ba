#pragma once

#include "Platform/ViewController.h"

#include <functional>

class QVButton;
class ReceiveDispatchData;

// The top order-book panel of a page container's right column, as the container drives it.
class PageTopPanel : public ViewController
{
public:
    using OpenUrlBlock = std::function<void(const QString& url)>;
    using ViewController::ViewController;

    // What the container takes off the data service.
    virtual ReceiveDispatchData* dataRequester() const = 0;
    virtual void requestForStateData(const QString& code, const QString& market) = 0;
    virtual void deleteOrder() = 0;
    // The family's reset before a new stock; nothing for panels without one.
    virtual void clearCacheDataAndReset() {}
    virtual QVButton* updateSelfStockBtn() const = 0;
    virtual void changeUpdateSelfStockButtonState() = 0;
    // The panel's forum button calls it. A null block keeps the held one.
    virtual void setMyOpenURLBlock(OpenUrlBlock block) = 0;
    // The statistics table, which a click expands or collapses; null for panels without one.
    virtual QWidget* statisticsTable() const { return nullptr; }
    virtual void setStatisticsClickAction(std::function<void()> action) { Q_UNUSED(action); }
    virtual void resetThemeToWhite() = 0;
    virtual void resetThemeToBlack() = 0;
};
