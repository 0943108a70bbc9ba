#pragma once

#include "NewsItem.h"

#include <QByteArray>
#include <QList>

// A news column's text reply: tagged times, titles, ids, the column's text id ("infoid") and
// the stock it is about. The reply names its own text id, since every module that asked for
// that column hears it.
struct NewsColumnReply
{
    static constexpr qint64 DefaultInfoId = 14339;

    qint64 infoId = DefaultInfoId;
    // The inner text of the first <stock> element, at most 6 characters; empty when none.
    QString stockCode;
    // One per news text, in reply order; none unless times, titles and ids pair up.
    QList<NewsItem> items;

    // The body is GB18030; control character 1 is dropped before parsing.
    static NewsColumnReply parse(const QByteArray& body);
};
