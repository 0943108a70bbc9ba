#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A curve of the mobile protocol: rows of values keyed by field id (unsigned 16-bit) and the
// extension values of its file keyed the same way.
class StuffCurveModel : public StuffBaseModel
{
public:
    using Row = QHash<quint16, QVariant>;

    std::int32_t record() const { return m_record; }
    void setRecord(std::int32_t value) { m_record = value; }
    std::int32_t firstIndex() const { return m_firstIndex; }
    void setFirstIndex(std::int32_t value) { m_firstIndex = value; }
    const QList<Row>& bodyDataArray() const { return m_bodyDataArray; }
    QList<Row>& bodyDataArray() { return m_bodyDataArray; }
    const QHash<quint16, QVariant>& extDataDict() const { return m_extDataDict; }
    QHash<quint16, QVariant>& extDataDict() { return m_extDataDict; }
    bool bUseingNewTimeType() const { return m_bUseingNewTimeType; }
    void setBUseingNewTimeType(bool value) { m_bUseingNewTimeType = value; }

    // "record", "firstIndex", "bodyDataArray" and "extDataDict" as dictionary text.
    QString description() const;

private:
    std::int32_t m_record = 0;
    std::int32_t m_firstIndex = 0;
    QList<Row> m_bodyDataArray;
    QHash<quint16, QVariant> m_extDataDict;
    bool m_bUseingNewTimeType = false;
};
