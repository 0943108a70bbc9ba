#pragma once

#include "Deep_Layer/QVSocketDataSender.h"

#include <cstdint>

// Frames quote requests and the login packet. pctid counts mobile frames; a login frame resets it.
class QVSocketSender : public QVSocketDataSender
{
public:
    QByteArray createDataWithText(const QString& text) override;
    QByteArray createDataWithInitData(const QByteArray& data) override;

    std::int32_t pctid() const { return m_pctid; }
    void setPctid(std::int32_t value) { m_pctid = value; }

private:
    std::int32_t m_pctid = 0;
};
