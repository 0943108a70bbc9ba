/*
 * Parses the login reply field by field and checks each slice with fits before reading it. A short
 * or truncated buffer therefore leaves the later fields at their defaults instead of reading past
 * the end.
 */
#include "Deep_Layer/PCAuthDataModel.h"

#include "Deep_Layer/QuoteText.h"
#include "Platform/Gb18030Codec.h"

#include <QtEndian>

namespace {
constexpr qsizetype kMinimumLength = 5;
constexpr qsizetype kEncodeTextOffset = 3;
constexpr qsizetype kAuthLengthOffset = 4;

bool fits(QByteArrayView buffer, qsizetype offset, qsizetype length)
{
    // Written as a subtraction so that offset + length cannot overflow.
    return offset >= 0 && length >= 0 && offset <= buffer.size() && length <= buffer.size() - offset;
}
}

PCAuthDataModel::PCAuthDataModel(QByteArrayView buffer)
{
    if (buffer.size() < kMinimumLength)
        return;
    m_type = static_cast<std::int8_t>(buffer[0]);
    m_encodeLength = qFromLittleEndian<qint16>(buffer.data() + 1);
    if (m_encodeLength < 1) {
        // With no encode text, the auth length sits right after the skipped byte, at offset 4.
        parseAuthInfo(buffer, kAuthLengthOffset);
        return;
    }
    if (!fits(buffer, kEncodeTextOffset, m_encodeLength))
        return;
    m_encodeText = QuoteText::decodeAscii(buffer.sliced(kEncodeTextOffset, m_encodeLength));
    // The auth length follows the encode text and the one unread byte: encodeLength 6 puts it at 4
    // + 6 = 10.
    parseAuthInfo(buffer, kAuthLengthOffset + m_encodeLength);
}

void PCAuthDataModel::parseAuthInfo(QByteArrayView buffer, qsizetype offset)
{
    if (!fits(buffer, offset, 2))
        return;
    m_authInfoLength = qFromLittleEndian<qint16>(buffer.data() + offset);
    if (m_authInfoLength >= 1 && fits(buffer, offset + 2, m_authInfoLength))
        m_authInfo = Gb18030Codec::decode(buffer.sliced(offset + 2, m_authInfoLength));
}
