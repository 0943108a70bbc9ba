/*
 * Builds one outgoing frame in the layout QVFrameCutter reads back. For example, a 500-byte
 * payload gets the length field 000001f4.
 */
#include "Deep_Layer/QVProtocal.h"

bool makeTcpPacket(QByteArrayView payload, QByteArray* dataOut)
{
    if (!dataOut || payload.isEmpty() || payload.size() > qsizetype(0xFFFFFFFF))
        return false;
    const QByteArray length = QByteArray::number(payload.size(), 16).rightJustified(8, '0');
    dataOut->reserve(dataOut->size() + 13 + payload.size());
    dataOut->append(4, char(0xFD));
    dataOut->append(length);
    dataOut->append('\0');
    dataOut->append(payload);
    return true;
}
