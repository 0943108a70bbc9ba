#pragma once

#include "Deep_Layer/QVSocketDataSender.h"

#include <cstdint>

// Frames quote requests, the login packet and mobile requests. pctid counts mobile frames; a
// login frame resets it, so the first mobile request after it carries 1.
// Mobile requests of the types 70024 and 70033 give no bytes. Requests of the enciphered family
// ((type & 0xF0000) == 0xA0000) carry a body: u16 pctid, u16 0, u16 type, the text, zero bytes
// to a multiple of 8; their head type gains bit 28. No key is defined for that family, so the
// body goes out as built.
class QVSocketSender : public QVSocketDataSender
{
public:
    QByteArray createDataWithText(const QString& text) override;
    QByteArray createDataWithInitData(const QByteArray& data) override;
    QByteArray createDataWithText(const QString& text, quint32 frameId, quint32 type) override;

    std::int32_t pctid() const { return m_pctid; }
    void setPctid(std::int32_t value) { m_pctid = value; }

    static constexpr quint32 EncipheredFamily = 0xA0000;
    static constexpr quint32 EncipheredFlag = 0x10000000;
    static constexpr quint16 RequestPageId = 0xFF00;

private:
    QByteArray encipheredBody(const QByteArray& text, quint32 type) const;

    std::int32_t m_pctid = 0;
};
