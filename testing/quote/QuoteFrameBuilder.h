#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Quote frames as the server sends them: four 0xFD, "%08x" of the payload length, a zero byte.
class QuoteFrameBuilder
{
public:
    static QByteArray frame(QByteArrayView payload);
    static QByteArray frames(const QList<QByteArray>& payloads);
};
