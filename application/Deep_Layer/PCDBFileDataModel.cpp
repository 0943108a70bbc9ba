/*
 * Fills the record table model from RecordTableParser in one pass at construction, copying
 * whatever the parser reports, the refused flag included. It then offers two views on the data:
 * one field's values across the records, and a multi-line description indented four spaces per
 * level.
 */
#include "Deep_Layer/PCDBFileDataModel.h"

#include "Deep_Layer/RecordTableParser.h"

#include <QStringList>

PCDBFileDataModel::PCDBFileDataModel(const QByteArray& buffer)
{
    RecordTableParser parser(buffer);
    m_recordSum = parser.recordSum();
    m_fieldSum = parser.fieldSum();
    m_refused = parser.refused();
    m_arrBody = parser.records();
    m_dicExt = parser.extension();
}

QList<QuoteValue> PCDBFileDataModel::dataArrayFromBodyWithId(std::uint32_t id) const
{
    QList<QuoteValue> values;
    for (const QuoteRecord& record : m_arrBody) {
        // A record whose get gives null is skipped, so the result can be shorter than arrBody.
        if (const QuoteValue* value = record.get(id))
            values.append(*value);
    }
    return values;
}

namespace {
QString indent(int depth) { return QString(depth * 4, QLatin1Char(' ')); }

QString describe(const QuoteRecord& record, int depth)
{
    QString text = QStringLiteral("{\n");
    for (const auto& [id, value] : record)
        text += indent(depth + 1) + QString::number(id) + QStringLiteral(" = ") + value.description() + QStringLiteral(";\n");
    return text + indent(depth) + QLatin1Char('}');
}

QString describe(const QList<QuoteRecord>& records, int depth)
{
    QStringList items;
    for (const QuoteRecord& record : records)
        items.append(indent(depth + 1) + describe(record, depth + 1));
    QString text = QStringLiteral("(\n");
    // An empty list prints as "(" and ")" on two lines with nothing between them.
    if (!items.isEmpty())
        text += items.join(QStringLiteral(",\n")) + QLatin1Char('\n');
    return text + indent(depth) + QLatin1Char(')');
}
}

QString PCDBFileDataModel::description() const
{
    // Keys appear in a fixed alphabetical order, and each nested record is indented one level
    // deeper than its list.
    return QStringLiteral("{\n") + indent(1) + QStringLiteral("arrBody = ") + describe(m_arrBody, 1) + QStringLiteral(";\n")
         + indent(1) + QStringLiteral("dicExt = ") + describe(m_dicExt, 1) + QStringLiteral(";\n")
         + indent(1) + QStringLiteral("fieldSum = ") + QString::number(m_fieldSum) + QStringLiteral(";\n")
         + indent(1) + QStringLiteral("recordSum = ") + QString::number(m_recordSum) + QStringLiteral(";\n}");
}
