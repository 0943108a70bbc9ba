#pragma once

#include <QByteArray>
#include <QtEndian>

// The bytes of a number, little-endian, for the builders of wire data.
template <typename T>
QByteArray littleEndianBytes(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The number of type T stored little-endian at offset in bytes.
template <typename T>
T littleEndianAt(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}
