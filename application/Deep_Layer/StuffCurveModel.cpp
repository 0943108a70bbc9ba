/*
 * Turns a curve into dictionary text: every body row and the extension map pass through
 * keyedByFieldId, and the resulting QVariantMap goes to describeMobileValue.
 */
#include "Deep_Layer/StuffCurveModel.h"

#include "Deep_Layer/MobileModelDescription.h"

#include <QVariantList>
#include <QVariantMap>

QString StuffCurveModel::description() const
{
    QVariantList rows;
    for (const Row& row : m_bodyDataArray)
        rows.append(keyedByFieldId(row));
    const QVariantMap values{{QStringLiteral("record"), m_record},
                             {QStringLiteral("firstIndex"), m_firstIndex},
                             {QStringLiteral("bodyDataArray"), rows},
                             {QStringLiteral("extDataDict"), keyedByFieldId(m_extDataDict)}};
    return describeMobileValue(values);
}
