/*
 * Writes a byte-order mark, then each UTF-16 code unit little-endian, so an n-unit text gives 2n +
 * 2 bytes.
 */
#include "Deep_Layer/MobileText.h"

#include <QtEndian>

QByteArray encodeMobileText(const QString& text)
{
    QByteArray bytes((text.size() + 1) * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(0xFEFF, bytes.data());
    for (qsizetype index = 0; index < text.size(); ++index)
        qToLittleEndian<quint16>(text.at(index).unicode(), bytes.data() + (index + 1) * 2);
    return bytes;
}
