/*
 * Splits a reply's two extension texts into key-value items and reads the stock's name, type name
 * and listed markets from the server text. marketsOf keeps only keys of the form s<i> with i from
 * 1 to dup, puts them in order of i, and makes each comma list a Market of its first and fourth
 * fields. read fills the Reading step by step and stops after the broker items when the server
 * text yields nothing.
 */
#include "Trade/GUI_Layer/View/PTWT/StockQueryExtension.h"

#include "Public/LeadingNumbers.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Zero-based position of the name among an entry's comma fields; the market is field 0.
constexpr qsizetype NameField = 3;

// The i of a key "s<i>" written as "%ld" writes it: digits without a leading zero; 0 otherwise.
qint64 entryIndex(const QString& key)
{
    // Rejects "s", "s0" and "s01", so each entry has one spelling; toLongLong alone would read
    // "01" as 1.
    if (key.size() < 2 || key.front() != u's' || key.at(1) == u'0')
        return 0;
    bool read = false;
    const qint64 index = key.mid(1).toLongLong(&read);
    const bool digitsOnly =
        std::all_of(key.begin() + 1, key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return read && digitsOnly ? index : 0;
}

// The markets of a server extension already split into its items.
QList<StockQueryExtension::Market> marketsOf(const tools::KeyValues& serverItems)
{
    const qint64 count = leadingInteger(serverItems.value(u"dup"_s));
    std::vector<std::pair<qint64, QString>> entries;
    for (auto item = serverItems.cbegin(); item != serverItems.cend(); ++item) {
        const qint64 index = entryIndex(item.key());
        if (index >= 1 && index <= count)
            entries.emplace_back(index, item.value());
    }
    // Sorting by the parsed number puts s2 before s10, whatever order the items came in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<StockQueryExtension::Market> markets;
    for (const auto& entry : entries) {
        const QStringList fields = entry.second.split(u',');
        if (fields.size() > NameField)
            markets.append({fields.at(0), fields.at(NameField)});
    }
    return markets;
}

} // namespace

std::optional<tools::KeyValues> StockQueryExtension::itemsOf(const QString& text)
{
    return tools::splitString2(text, u"&"_s, u"="_s);
}

StockQueryExtension::Reading StockQueryExtension::read(const QString& extendData, const QString& serverExtendData)
{
    Reading reading;
    reading.extendData = itemsOf(extendData);
    const std::optional<tools::KeyValues> server = itemsOf(serverExtendData);
    if (!server)
        return reading;
    reading.name = server->value(u"zqmc"_s, u""_s);
    reading.markets = marketsOf(*server);
    // A server text that splits in the first pass but not in this one keeps typeName empty while
    // name and markets are set.
    if (const std::optional<tools::KeyValues> plain = tools::splitString(serverExtendData, u"&"_s, u"="_s)) {
        if (const auto typeName = plain->constFind(u"s_typename"_s); typeName != plain->cend())
            reading.typeName = typeName.value();
    }
    return reading;
}
