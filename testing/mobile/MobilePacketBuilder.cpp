/*
 * Writes the head fields little-endian. The data length is the data's size unless overridden. Two
 * zero u16s are added only when `headLength` is 28 or more.
 */
#include "mobile/MobilePacketBuilder.h"

#include "mobile/MobileDbFileBuilder.h"

QByteArray MobilePacketBuilder::build() const
{
    using B = MobileDbFileBuilder;
    QByteArray bytes = B::u16(headLength) + B::u32(7) + B::u32(type) + B::u16(pageid)
        + B::u32(quint32(dataLength < 0 ? data.size() : dataLength)) + B::u32(0) + B::u32(quint32(text.size()));
    if (headLength >= 28)
        bytes += B::u16(0) + B::u16(0);
    return bytes + text + data;
}
