#pragma once

#include <QString>

// One row of a news list: a news text of a quote-server column, or an entry of the Hong Kong
// feed, whose page opens at newsURL directly.
struct NewsItem
{
    qint64 infoId = 0;
    // Seconds since 1970, in decimal.
    QString time;
    QString title;
    QString newsItemId;
    QString stockCode;
    QString newsURL;
    bool isHttpRequest = false;

    friend bool operator==(const NewsItem&, const NewsItem&) = default;
};
