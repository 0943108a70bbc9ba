/*
 * Builds the opening packet of a login session. buildInitData() puts the id from brokerId() into
 * the passport text, then wraps the signature from encodeQVSigature() and the GB18030 passport
 * body in a length-prefixed block. It appends that block in Base64, together with the version, the
 * Base64 MAC address and the user name, as newline-separated key=value lines after the stored auth
 * text. The packet holds a mark byte, the locale and the auth bytes, each string preceded by a
 * 16-bit little-endian length.
 */
#include "Public/MacOpenSessionObject.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/NetworkInterfaces.h"
#include "Platform/PropertyList.h"
#include "Public/CustomInfo.h"

#include <QtEndian>

#include <algorithm>

namespace {

const QByteArray Locale = QByteArrayLiteral("zh_CN.GBK");
constexpr char PacketMark = 0x41;
constexpr char PassportMark = 0x36;

// Keeps only the low 16 bits: 300 becomes the bytes 0x2C 0x01.
void appendU16(QByteArray& bytes, int value)
{
    char little[2];
    qToLittleEndian<quint16>(quint16(value), little);
    bytes.append(little, 2);
}

bool holdsControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Nothing when its length does not fit in 16 bits.
std::optional<QByteArray> passportBlock(const QByteArray& signature, const QByteArray& body)
{
    // The five header bytes are the 16-bit total, the mark and the 16-bit signature length.
    // Example: a 64-byte signature and a 100-byte body give a 169-byte block that starts with 169
    // and then 64, each as two little-endian bytes.
    const qsizetype total = 5 + signature.size() + body.size();
    if (total > MacOpenSessionObject::MaximumLength)
        return std::nullopt;
    QByteArray block;
    block.reserve(total);
    appendU16(block, int(total));
    block.append(PassportMark);
    appendU16(block, int(signature.size()));
    block.append(signature);
    block.append(body);
    return block;
}

}

MacOpenSessionObject::MacOpenSessionObject()
    : m_authInfo(QStringLiteral("Ask=login\nVerifyType=1\n"))
{
}

std::optional<QByteArray> MacOpenSessionObject::buildInitData()
{
    // The values become newline-separated lines, and a newline is a control character, so a value
    // holding one could add lines of its own.
    if (m_authInfo.isNull() || holdsControl(m_version) || holdsControl(m_macAddress) || holdsControl(m_userName))
        return std::nullopt;
    const QString brokerText = QStringLiteral("M_qs=") + brokerId();
    // The seven characters of "M_qs=90", matched in either case, are replaced by "M_qs=" followed
    // by the broker id. Only the first occurrence changes.
    const qsizetype brokerAt = m_passport.indexOf(QLatin1String("M_qs=90"), 0, Qt::CaseInsensitive);
    if (brokerAt >= 0)
        m_passport.replace(brokerAt, 7, brokerText);
    const auto block = passportBlock(encodeQVSigature(), Gb18030Codec::encode(passportBody(m_passport)));
    if (!block)
        return std::nullopt;
    const QString authInfo = m_authInfo + QStringLiteral("passport64=") + QString::fromLatin1(block->toBase64())
        + QStringLiteral("\nC-Version=") + m_version + QStringLiteral("\nMac64=")
        + QString::fromLatin1(Gb18030Codec::encode(m_macAddress).toBase64()) + QStringLiteral("\nUserName=")
        + m_userName + QLatin1Char('\n');
    const QByteArray authBytes = Gb18030Codec::encode(authInfo);
    // The auth length must fit the 16-bit field written below, and the stored auth text changes
    // only after this check passes.
    if (authBytes.size() > MaximumLength)
        return std::nullopt;
    m_authInfo = authInfo;
    QByteArray packet(1, PacketMark);
    // Example layout: 0x41, then 9 as two bytes and the nine bytes "zh_CN.GBK", then the auth
    // length and the auth bytes.
    appendU16(packet, int(Locale.size()));
    packet.append(Locale);
    appendU16(packet, int(authBytes.size()));
    packet.append(authBytes);
    return packet;
}

QByteArray MacOpenSessionObject::encodeQVSigature() const
{
    // Each pair of characters gives one byte: 16 times the second plus the first, less 81, kept to
    // 8 bits. An odd last character is dropped. Example: code units 97 and 98 give 1584, whose low
    // byte is 48.
    const qsizetype length = m_signature.size() / 2;
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype k = 0; k < length; ++k) {
        const unsigned low = m_signature.at(2 * k).unicode();
        const unsigned high = m_signature.at(2 * k + 1).unicode();
        bytes[k] = char((16 * high + low - 81) & 0xFF);
    }
    return bytes;
}

QString MacOpenSessionObject::passportBody(const QString& passport)
{
    // Example: "a=1|b=2|signlength=64" gives "a=1\nb=2\n"; a text without "signlength=" is kept
    // whole.
    const qsizetype end = passport.indexOf(QLatin1String("signlength="));
    QString body = end >= 0 ? passport.left(end) : passport;
    return body.replace(QLatin1Char('|'), QLatin1Char('\n'));
}

QString MacOpenSessionObject::brokerId()
{
    const auto resource = PropertyList::readDictionary(CustomInfo::resourcePath());
    const QVariant value = resource ? resource->value(QStringLiteral("QSID")) : QVariant();
    const bool usable = value.typeId() == QMetaType::QString || value.typeId() == QMetaType::LongLong;
    const QString text = usable ? value.toString() : QString();
    // passportBody() turns '|' into a line break, so an id containing it falls back to
    // DefaultBrokerId, as does an empty id or one with control characters. An id stored as an
    // integer is taken as its decimal text.
    if (text.isEmpty() || holdsControl(text) || text.contains(QLatin1Char('|')))
        return QLatin1String(DefaultBrokerId);
    return text;
}

std::optional<QString> MacOpenSessionObject::macaddress()
{
    const auto address = NetworkInterfaces::hardwareAddressOf(QStringLiteral("en0"));
    if (!address) {
        qWarning("Error: no hardware address for en0");
        return std::nullopt;
    }
    // Each byte becomes two upper-case hex digits, with no separators.
    return QString::fromLatin1(address->toHex()).toUpper();
}
