/*
 * Parses the login reply in three stages, each run only if the one before succeeded, and fields
 * set before a failure keep their values. The head and middle must be whole, while the tail is
 * read as far as the buffer goes.
 */
#include "Deep_Layer/StuffLoginModel.h"

#include "Deep_Layer/MobileBufferReader.h"

namespace {
constexpr qsizetype kShortestReply = 9;
constexpr int kCookieFlag = 0x80;
}

StuffLoginModel::StuffLoginModel(QByteArrayView buffer)
{
    if (buffer.size() < kShortestReply)
        return;
    MobileBufferReader reader(buffer);
    if (readHead(reader) && readMiddle(reader))
        readTail(reader);
}

bool StuffLoginModel::readHead(MobileBufferReader& reader)
{
    // The kShortestReply check covers these first three reads, so they are taken unchecked.
    m_bUserValid = *reader.i8();
    m_wRamdom = *reader.u16();
    const auto passportLength = reader.u16();
    const auto passport = reader.bytes(*passportLength);
    if (!passport)
        return false;
    m_passport = *passport;
    // Bit 7 set, i.e. a negative bUserValid such as -128, means a cookie follows the passport.
    if (!(quint8(m_bUserValid) & kCookieFlag))
        return true;
    const auto cookieLength = reader.i16();
    if (!cookieLength)
        return false;
    // A cookie length of 0 or below means there is no cookie, and the head still succeeds.
    if (*cookieLength <= 0)
        return true;
    const auto cookie = reader.utf8(*cookieLength);
    if (cookie)
        m_doCookieText = *cookie;
    return cookie.has_value();
}

// The alert, then parts this client does not use.
bool StuffLoginModel::readMiddle(MobileBufferReader& reader)
{
    const auto alertLength = reader.u16();
    const auto alert = alertLength ? reader.utf16(*alertLength) : std::nullopt;
    if (!alert)
        return false;
    m_alertText = *alert;
    const auto skippedLength = reader.u16();
    if (!skippedLength || !reader.skip(*skippedLength))
        return false;
    // This part is optional: one byte, then a u16 count of UTF-16 units skipped as bytes, so 5
    // units skip 10 bytes.
    if (reader.fits(1)) {
        reader.skip(1);
        const auto textLength = reader.u16();
        if (!textLength || !reader.skip(qint64(*textLength) * 2))
            return false;
    }
    return true;
}

void StuffLoginModel::readTail(MobileBufferReader& reader)
{
    const auto sidLength = reader.u16();
    if (!sidLength)
        return;
    // A zero length leaves sid empty and goes on to the tip.
    if (*sidLength > 0) {
        const auto sid = reader.utf8(*sidLength);
        if (!sid)
            return;
        m_sid = *sid;
    }
    const auto tip = reader.u16();
    if (!tip)
        return;
    m_tipId = *tip;
    // Bytes that do not fit are left in place.
    reader.skip(*tip);
    const auto cbasLength = reader.u16();
    // A missing or zero length ends the reply with no cbas server.
    if (!cbasLength || *cbasLength == 0)
        return;
    if (const auto cbas = reader.utf8(*cbasLength))
        m_cbasServer = *cbas;
}
