#include "Public/ExSafeBase64.h"

#include <algorithm>

ExSafeBase64::ExSafeBase64(const QString& table)
    : m_table(table.toLatin1())
{
    std::fill(std::begin(m_values), std::end(m_values), static_cast<signed char>(-1));
    for (int i = 0; i < m_table.size() && i < 64; ++i) {
        const auto c = static_cast<unsigned char>(m_table.at(i));
        if (c < 128)
            m_values[c] = static_cast<signed char>(i);
    }
}

QString ExSafeBase64::stringByEXSafeEncodeingData(const QByteArray& data, bool padded) const
{
    QString out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < data.size(); i += 3) {
        const qsizetype count = std::min<qsizetype>(3, data.size() - i);
        quint32 group = 0;
        for (qsizetype k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(data.at(i + k)) : 0u);
        for (qsizetype k = 0; k <= count; ++k)
            out.append(QLatin1Char(m_table.at((group >> (18 - 6 * k)) & 0x3F)));
        if (padded)
            out.append(QString(3 - count, QLatin1Char('=')));
    }
    return out;
}

std::optional<QByteArray> ExSafeBase64::exSafeDecodeString(const QString& text) const
{
    QByteArray out;
    quint32 bits = 0;
    int bitCount = 0;
    bool paddingSeen = false;
    for (const QChar ch : text) {
        if (ch.isSpace())
            continue;
        if (ch == QLatin1Char('=')) {
            paddingSeen = true;
            continue;
        }
        const char16_t c = ch.unicode();
        if (paddingSeen || c >= 128 || m_values[c] < 0)
            return std::nullopt;
        bits = (bits << 6) | static_cast<quint32>(m_values[c]);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.append(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    if (bitCount >= 6)
        return std::nullopt;  // a lone symbol carries no whole byte
    return out;
}
