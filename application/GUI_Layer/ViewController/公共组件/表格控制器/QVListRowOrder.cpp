/*
 * Orders quote rows by one sort value. keyOf reduces a row to a Key ranked as number, text or
 * none, and compareKeys orders keys by rank first and then by value, flipping only the value order
 * when descending. sort builds every key once, stable-sorts key and position pairs, then moves the
 * rows into that order. isSorted walks neighbouring keys with the same comparison, so it agrees
 * with sort on what is already in order.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListRowOrder.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Ids = QuoteDataTypeIds;

struct QVListRowOrder::Key
{
    // The declaration order is the rank order, Number before Text before None; compareKeys
    // compares ranks as integers and relies on it.
    enum Rank { Number, Text, None };
    Rank rank = None;
    double number = 0;
    QString text;
};

QVListRowOrder::QVListRowOrder(quint32 sortID, bool descending, ValueOf valueOf)
    : m_sortID(sortID), m_descending(descending), m_valueOf(std::move(valueOf))
{
}

QVListRowOrder::Key QVListRowOrder::keyOf(const QuoteRecord& row) const
{
    std::optional<QuoteValue> value;
    if (m_valueOf) {
        value = m_valueOf(row);
    } else if (const QuoteValue* own = row.get(m_sortID)) {
        value = *own;
        // Stock keys are compared by their code alone, so the market part does not decide the
        // order.
        if (m_sortID == Ids::StockKey)
            value = QuoteValue(QVTools::getCodeString(own->toText()));
    }
    Key key;
    if (!value)
        return key;
    if (value->isNumber()) {
        const double number = value->toDouble();
        // Infinite, NaN and no-value numbers stay None and so sort last.
        if (std::isfinite(number) && number != Ids::NoValue)
            key = {Key::Number, number, {}};
    } else if (value->kind() == QuoteValue::Kind::Text && !value->toText().isEmpty()) {
        key = {Key::Text, 0, value->toText()};
    }
    return key;
}

int QVListRowOrder::compare(const QuoteRecord& a, const QuoteRecord& b) const
{
    return compareKeys(keyOf(a), keyOf(b));
}

int QVListRowOrder::compareKeys(const Key& x, const Key& y) const
{
    // Rank decides before m_descending is applied, so rows with no value stay last in both
    // directions.
    if (x.rank != y.rank)
        return x.rank < y.rank ? -1 : 1;
    int order = 0;
    if (x.rank == Key::Number)
        order = x.number < y.number ? -1 : (y.number < x.number ? 1 : 0);
    else if (x.rank == Key::Text)
        order = m_sortID == Ids::StockName && !m_namesInPlainTextOrder ? QVTools::compareString(x.text, y.text) : x.text.compare(y.text);
    // Clamped to -1, 0 or 1 because QString::compare may return any magnitude.
    order = order < 0 ? -1 : (order > 0 ? 1 : 0);
    return m_descending ? -order : order;
}

void QVListRowOrder::sort(QList<QuoteRecord>& rows) const
{
    // Each row's key once, not once per comparison.
    std::vector<std::pair<Key, qsizetype>> keyed;
    keyed.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        keyed.emplace_back(keyOf(rows[i]), i);
    // The comparator is a strict "less than", so keys that compare equal keep their page order
    // under stable_sort.
    std::stable_sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) { return compareKeys(a.first, b.first) < 0; });
    QList<QuoteRecord> sorted;
    sorted.reserve(rows.size());
    for (const auto& [key, position] : keyed)
        sorted.append(std::move(rows[position]));
    rows = std::move(sorted);
}

bool QVListRowOrder::isSorted(const QList<QuoteRecord>& rows) const
{
    if (rows.isEmpty())
        return true;
    Key previous = keyOf(rows.first());
    for (qsizetype i = 1; i < rows.size(); ++i) {
        Key next = keyOf(rows[i]);
        // Only a pair strictly out of order fails; equal neighbours are in order, matching what
        // the stable sort leaves alone.
        if (compareKeys(previous, next) > 0)
            return false;
        previous = std::move(next);
    }
    return true;
}
