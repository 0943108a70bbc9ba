#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

class MobileBufferReader;

// A control reply: i8 count, i8 focus, then count items of u16 id, u32 type, i8 colour and a
// u16-counted UTF-16 text, kept in four parallel lists.
class StuffCtrlModel : public StuffBaseModel
{
public:
    StuffCtrlModel() = default;
    explicit StuffCtrlModel(QByteArrayView buffer);

    std::int32_t count() const { return m_count; }
    void setCount(std::int32_t value) { m_count = value; }
    std::int32_t focus() const { return m_focus; }
    void setFocus(std::int32_t value) { m_focus = value; }
    const QList<int>& arrCtrlId() const { return m_arrCtrlId; }
    const QList<quint32>& arrCtrlType() const { return m_arrCtrlType; }
    const QList<int>& arrCtrlColor() const { return m_arrCtrlColor; }
    const QStringList& arrCtrlText() const { return m_arrCtrlText; }

private:
    bool readItem(MobileBufferReader& reader);

    std::int32_t m_count = 0;
    std::int32_t m_focus = 0;
    QList<int> m_arrCtrlId;
    QList<quint32> m_arrCtrlType;
    QList<int> m_arrCtrlColor;
    QStringList m_arrCtrlText;
};
