#pragma once

#include <QString>

// Hears the stock code of a holdings row the user double-clicked.
class TradeQueryTemplateDelegate
{
public:
    virtual ~TradeQueryTemplateDelegate() = default;

    virtual void doubleClickTableViewRowWithStockCode(const QString& stockCode) = 0;
};
