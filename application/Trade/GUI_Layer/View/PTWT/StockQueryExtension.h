#pragma once

#include "Trade/tools.h"

#include <QList>
#include <QString>

// The extension texts of a stock query's reply, read without a widget: the broker's
// "extend_data" and the server's "svr_extend_data", each items joined by "&", an item a key, "="
// and a value.
//
// The server extension names the markets a code is listed in: "dup" says how many, and "s1",
// "s2"… describe one each ("market,…,…,name,…"). Only the entries the text holds are read, those
// "s<i>" with 1 ≤ i ≤ "dup" in increasing i, so the work never outgrows the text whatever "dup"
// says; an entry with fewer than four fields is skipped.
//
// Contract: class operations only; safe from any thread.
class StockQueryExtension
{
public:
    struct Market
    {
        QString market;
        QString name;

        friend bool operator==(const Market&, const Market&) = default;
    };

    struct Reading
    {
        // "extend_data" split at each item's first "=" (none for an empty text).
        std::optional<tools::KeyValues> extendData;
        // "zqmc" of the server extension, the stock's name; none without a server extension.
        std::optional<QString> name;
        QList<Market> markets;
        // "s_typename" of the server extension, from items with exactly one "=".
        std::optional<QString> typeName;
    };

    StockQueryExtension() = delete;

    static Reading read(const QString& extendData, const QString& serverExtendData);
    // A text of items joined by "&", each split at its first "="; none for an empty text.
    static std::optional<tools::KeyValues> itemsOf(const QString& text);
};
