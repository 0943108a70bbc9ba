/*
 * Turns a table into dictionary text: each body cell is described under its field id, and both
 * extension maps pass through keyedByFieldId before describeMobileValue.
 */
#include "Deep_Layer/StuffTableModel.h"

#include "Deep_Layer/MobileModelDescription.h"

#include <QVariantList>
#include <QVariantMap>

QString StuffTableModel::description() const
{
    QVariantList rows;
    for (const Row& row : m_bodyTextArray) {
        QVariantMap cells;
        // Keys become decimal strings, so field 12 becomes "12", because QVariantMap keys are
        // strings.
        for (auto cell = row.cbegin(); cell != row.cend(); ++cell)
            cells.insert(QString::number(cell.key()), cell->description());
        rows.append(cells);
    }
    const QVariantMap values{{QStringLiteral("row"), m_row},
                             {QStringLiteral("col"), m_col},
                             {QStringLiteral("bodyTextArray"), rows},
                             {QStringLiteral("extStringDict"), keyedByFieldId(m_extStringDict)},
                             {QStringLiteral("extIntDict"), keyedByFieldId(m_extIntDict)}};
    return describeMobileValue(values);
}
