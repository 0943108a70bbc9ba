#include "Deep_Layer/QVSocketSender.h"

#include "Deep_Layer/QVProtocal.h"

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
