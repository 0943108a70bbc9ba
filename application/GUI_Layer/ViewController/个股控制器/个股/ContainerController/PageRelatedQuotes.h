#pragma once

#include "Platform/ViewController.h"

// The related quotes in a page container's bottom pane: the sectors of the stock and their
// members.
class PageRelatedQuotes : public ViewController
{
public:
    using ViewController::ViewController;

    // The stock key: market code followed by the code.
    virtual void requestForSuoShuBanKuaiWithLinkCode(const QString& stockKey) = 0;
    virtual void deleteOrder() = 0;
};
