#pragma once

#include <QColor>
#include <QString>

// One row of the small list: name, code, latest price and the value column, each with its
// colour. Empty texts draw nothing.
struct ThumbnailRowCell
{
    QString stockName;
    QString stockCode;
    QString currentPrice;
    QString priceChange;
    QColor stockNameColor;
    QColor stockCodeColor;
    QColor currentPriceColor;
    QColor priceChangeColor;

    bool operator==(const ThumbnailRowCell&) const = default;
};
