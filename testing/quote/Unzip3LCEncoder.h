#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Writes record streams for the Unzip3LC decompressor, token by token or greedily from data.
// The flag bits go where the decoder reads them: a new flag byte right after the eighth bit.
class Unzip3LCEncoder
{
public:
    Unzip3LCEncoder(quint32 declaredLength, char firstByte);

    void literalPair(char first, char second);
    // The current run value, count more times.
    void run(qint64 count);
    // A new run value written once, then count more times.
    void runOf(char value, qint64 count);
    QByteArray stream() const { return m_stream; }

    // Literal pairs and runs for any data; the last pair may end in the spare byte.
    static QByteArray encode(QByteArrayView data);

private:
    void putBit(bool bit);
    void putBits(int value, int count);
    void putLength(qint64 count);
    void putCount(int count);

    QByteArray m_stream;
    qsizetype m_flagAt = 4;
    int m_bitsUsed = 0;
    char m_run;
};
