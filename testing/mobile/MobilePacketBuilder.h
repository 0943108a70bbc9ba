#pragma once

#include <QByteArray>

// Mobile reply payloads as the mobile server sends them: a head of 28 bytes (or 24, without
// the last two fields), the text part and the data part. Lengths can be overridden to make
// malformed payloads.
struct MobilePacketBuilder
{
    quint32 type = 0;
    quint16 pageid = 0;
    QByteArray text;
    QByteArray data;
    quint16 headLength = 28;
    qint64 dataLength = -1; // -1: the data's size

    QByteArray build() const;
};
