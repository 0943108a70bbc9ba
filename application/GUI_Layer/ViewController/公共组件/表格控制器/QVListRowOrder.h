#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>

#include <functional>
#include <optional>

// The order in which a list re-sorts its page after pushes: by the value of the sort column,
// descending ("D") or ascending ("A"). A total order, so the sort is well defined:
// - rows lacking the value, holding the no-value mark (4294967295) or an empty text
//   come last in both directions;
// - numbers come before texts;
// - the stock key column (5) compares the codes, the name column (55) compares names the way
//   names are ordered in lists;
// - rows that compare equal keep their page order.
// Families that sort by something else give their own value of a row.
class QVListRowOrder
{
public:
    // The value a row is sorted by; nothing when it has none.
    using ValueOf = std::function<std::optional<QuoteValue>(const QuoteRecord& row)>;

    QVListRowOrder(quint32 sortID, bool descending, ValueOf valueOf = {});

    // Names compared as plain texts instead of the list order of names.
    void setNamesInPlainTextOrder(bool value) { m_namesInPlainTextOrder = value; }

    // -1 when a comes first, 1 when b does, 0 when the order keeps them as they are.
    int compare(const QuoteRecord& a, const QuoteRecord& b) const;
    // A stable sort of the rows.
    void sort(QList<QuoteRecord>& rows) const;
    // Whether the rows are already in this order, so a sort would leave them as they are.
    bool isSorted(const QList<QuoteRecord>& rows) const;

private:
    struct Key;
    Key keyOf(const QuoteRecord& row) const;
    int compareKeys(const Key& x, const Key& y) const;

    quint32 m_sortID;
    bool m_descending;
    ValueOf m_valueOf;
    bool m_namesInPlainTextOrder = false;
};
