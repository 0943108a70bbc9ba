#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// The codes the run command's fake quote server knows: a few hundred Shanghai and Shenzhen A
// shares, indices, sectors and funds, Hong Kong and US stocks and indices, each with its name,
// the pinyin initials of the name (what users type to find it) and a previous close. Rows are
// made from it with a fixed move of the day per code, so every run shows the same quotes.
class FakeCodeTable
{
public:
    struct Entry
    {
        QString market;
        QString code;
        QString name;
        QString initials;
        double previousClose = 0;

        QString stockKey() const { return market + code; }
    };

    static const QList<Entry>& entries();
    // The entries whose code or initials start with the pattern (upper case), in table order.
    static QList<Entry> search(const QList<Entry>& entries, const QString& pattern, qsizetype limit);
};
