#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArrayView>
#include <QString>

// An XML reply: the whole buffer as UTF-16 text; a buffer of odd length gives no text.
class StuffXmlModel : public StuffBaseModel
{
public:
    StuffXmlModel() = default;
    explicit StuffXmlModel(QByteArrayView buffer);

    const QString& content() const { return m_content; }
    void setContent(const QString& value) { m_content = value; }

private:
    QString m_content;
};
