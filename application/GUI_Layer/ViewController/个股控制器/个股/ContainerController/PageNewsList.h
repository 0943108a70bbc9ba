#pragma once

#include "Platform/ViewController.h"

#include <functional>

// The stock-news list in a page container's bottom pane.
class PageNewsList : public ViewController
{
public:
    using OpenURLBlock = std::function<void(const QString& address)>;
    using ViewController::ViewController;

    // The news items open through it.
    virtual void setMyOpenURLBlock(OpenURLBlock block) = 0;
    virtual void setStockCode(const QString& code) = 0;
    virtual void setMarket(const QString& market) = 0;
    virtual void requestForNewsTree() = 0;
    virtual void requestForNewsTable() = 0;
    // The list alone, without the pane beside it.
    virtual void hideRightView() = 0;
};
