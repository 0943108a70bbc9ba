#pragma once

#include "Deep_Layer/ColorString.h"
#include "Deep_Layer/StuffBaseModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// A table of the mobile protocol: title, column titles, rows of coloured cells keyed by field
// id, and extension values keyed by field id (numbers in extIntDict; texts, and the 0x8008
// integer array, in extStringDict).
class StuffTableModel : public StuffBaseModel
{
public:
    using Row = QHash<int, ColorString>;

    const QString& strTableTitle() const { return m_strTableTitle; }
    void setStrTableTitle(const QString& value) { m_strTableTitle = value; }
    const QList<ColorString>& strColTitleArray() const { return m_strColTitleArray; }
    QList<ColorString>& strColTitleArray() { return m_strColTitleArray; }
    std::int32_t row() const { return m_row; }
    void setRow(std::int32_t value) { m_row = value; }
    std::int32_t col() const { return m_col; }
    void setCol(std::int32_t value) { m_col = value; }
    const QList<Row>& bodyTextArray() const { return m_bodyTextArray; }
    QList<Row>& bodyTextArray() { return m_bodyTextArray; }
    const QHash<int, QVariant>& extIntDict() const { return m_extIntDict; }
    QHash<int, QVariant>& extIntDict() { return m_extIntDict; }
    const QHash<int, QVariant>& extStringDict() const { return m_extStringDict; }
    QHash<int, QVariant>& extStringDict() { return m_extStringDict; }
    const QList<int>& colIndexArray() const { return m_colIndexArray; }
    void setColIndexArray(const QList<int>& value) { m_colIndexArray = value; }
    bool bPageUp() const { return m_bPageUp; }
    void setBPageUp(bool value) { m_bPageUp = value; }
    bool bPageDown() const { return m_bPageDown; }
    void setBPageDown(bool value) { m_bPageDown = value; }

    // "row", "col", "bodyTextArray", "extStringDict" and "extIntDict" as dictionary text.
    QString description() const;

private:
    QString m_strTableTitle;
    QList<ColorString> m_strColTitleArray;
    std::int32_t m_row = 0;
    std::int32_t m_col = 0;
    QList<Row> m_bodyTextArray;
    QHash<int, QVariant> m_extIntDict;
    QHash<int, QVariant> m_extStringDict;
    QList<int> m_colIndexArray;
    bool m_bPageUp = false;
    bool m_bPageDown = false;
};
