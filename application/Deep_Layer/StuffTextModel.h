#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArrayView>
#include <QString>

// A text reply: u16 n and n UTF-16 units of title, u16 n and n units of content, then, when a
// u16 flag follows, an i32 text id after a flag that is not 0.
class StuffTextModel : public StuffBaseModel
{
public:
    StuffTextModel() = default;
    explicit StuffTextModel(QByteArrayView buffer);

    const QString& title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    const QString& content() const { return m_content; }
    void setContent(const QString& value) { m_content = value; }
    std::int32_t textId() const { return m_textId; }
    void setTextId(std::int32_t value) { m_textId = value; }

private:
    QString m_title;
    QString m_content;
    std::int32_t m_textId = 0;
};
