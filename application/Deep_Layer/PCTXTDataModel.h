#pragma once

#include "Deep_Layer/QVPCBaseDataModel.h"

#include <QByteArray>
#include <QByteArrayView>

// A text reply: the body bytes as they came (GB18030 for the replies the application reads).
class PCTXTDataModel : public QVPCBaseDataModel
{
public:
    PCTXTDataModel() = default;
    explicit PCTXTDataModel(QByteArrayView buffer) : m_txtData(buffer.toByteArray()) {}

    const QByteArray& txtData() const { return m_txtData; }
    void setTxtData(const QByteArray& value) { m_txtData = value; }

private:
    QByteArray m_txtData;
};
