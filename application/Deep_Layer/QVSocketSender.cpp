#include "Deep_Layer/QVSocketSender.h"

#include "Deep_Layer/MiniHeadObject.h"
#include "Deep_Layer/MobileText.h"
#include "Deep_Layer/QVProtocal.h"

#include <QtEndian>

QByteArray QVSocketSender::createDataWithText(const QString& text)
{
    QByteArray frame;
    makeTcpPacket(text.toUtf8(), &frame);
    return frame;
}

QByteArray QVSocketSender::createDataWithInitData(const QByteArray& data)
{
    m_pctid = 0;
    QByteArray frame;
    makeTcpPacket(data, &frame);
    return frame;
}

QByteArray QVSocketSender::createDataWithText(const QString& text, quint32 frameId, quint32 type)
{
    m_pctid = std::int32_t(quint32(m_pctid) + 1);
    if (type == 70024 || type == 70033)
        return {};
    const QByteArray encoded = encodeMobileText(text);
    MiniHeadObject head;
    head.setPid(quint32(m_pctid));
    head.setType(type);
    head.setPageid(RequestPageId);
    head.setFrameid(frameId);
    head.setTextLength(quint32(encoded.size()));
    QByteArray payload;
    if ((type & 0xF0000) == EncipheredFamily) {
        const QByteArray body = encipheredBody(encoded, type);
        head.setType(type | EncipheredFlag);
        head.setDataLength(quint32(body.size() - encoded.size()));
        head.copyToMem(&payload);
        payload += body;
    } else {
        head.copyToMem(&payload);
        payload += encoded;
    }
    QByteArray frame;
    makeTcpPacket(payload, &frame);
    return frame;
}

QByteArray QVSocketSender::encipheredBody(const QByteArray& text, quint32 type) const
{
    QByteArray body(6, Qt::Uninitialized);
    qToLittleEndian<quint16>(quint16(m_pctid), body.data());
    qToLittleEndian<quint16>(0, body.data() + 2);
    qToLittleEndian<quint16>(quint16(type), body.data() + 4);
    body += text;
    body.append((8 - body.size() % 8) % 8, '\0');
    return body;
}
