#pragma once

#include "Deep_Layer/StuffBaseModel.h"

#include <QByteArray>
#include <QByteArrayView>

// An enciphered-data reply: the bytes as they came.
class StuffDesModel : public StuffBaseModel
{
public:
    StuffDesModel() = default;
    explicit StuffDesModel(QByteArrayView buffer) : m_data(buffer.toByteArray()) {}

    const QByteArray& data() const { return m_data; }
    void setData(const QByteArray& value) { m_data = value; }
    // At least 16 bytes, the first 16 all 0x01.
    bool isDesDataValid() const;

private:
    QByteArray m_data;
};
