#pragma once

#include "Deep_Layer/QVPCBaseDataModel.h"

#include <QByteArray>
#include <QByteArrayView>

// An XML reply: the body bytes as they came.
class PCXMLDataModel : public QVPCBaseDataModel
{
public:
    PCXMLDataModel() = default;
    explicit PCXMLDataModel(QByteArrayView buffer) : m_xmlData(buffer.toByteArray()) {}

    const QByteArray& xmlData() const { return m_xmlData; }
    void setXmlData(const QByteArray& value) { m_xmlData = value; }

private:
    QByteArray m_xmlData;
};
