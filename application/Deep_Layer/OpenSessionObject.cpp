/*
 * Builds the init text once at construction and wraps it into the first packet of a mobile
 * connection: a mini head, then the UTF-16 text with its length counted in code units, then a zero
 * count. dataFormat encodes whatever authInfo holds at call time, so a setAuthInfo call before
 * buildInitData changes the packet.
 */
#include "Deep_Layer/OpenSessionObject.h"

#include "Deep_Layer/MiniHeadObject.h"
#include "Deep_Layer/MobileText.h"

#include <QStringList>
#include <QtEndian>

namespace {
void appendU16(QByteArray* bytes, quint16 value)
{
    char word[2];
    qToLittleEndian(value, word);
    bytes->append(word, 2);
}
}

OpenSessionObject::OpenSessionObject()
{
    // Each key=value line ends in CR LF, the last one included.
    const QStringList lines{
        QStringLiteral("ScreenWidth=%1").arg(750),
        QStringLiteral("ScreenHeight=%1").arg(1134),
        QStringLiteral("browser=web"),
        QStringLiteral("realdata=true"),
        QStringLiteral("net=1"),
        QStringLiteral("app=iPhone"),
        QStringLiteral("udid=") + QLatin1String(Udid),
        QStringLiteral("OpenUdid=") + QLatin1String(OpenUdid),
        QStringLiteral("AppletVersion=I037.08.167.9.21.01"),
        QStringLiteral("CA=7|0|1"),
        QStringLiteral("dev=m"),
        QStringLiteral("FunClientSupport=01001101"),
        QStringLiteral("time2012=1"),
        QStringLiteral("for=lmo_am_iphone_login"),
        QStringLiteral("progid=3051"),
        QStringLiteral("sourceid=217"),
        QStringLiteral("spcode=9588000"),
        QStringLiteral("qsid=800"),
        QStringLiteral("svnver=0"),
        QStringLiteral("MAC=x86_64_iPhone Simulator"),
        QStringLiteral("sysName=iPhone OS"),
        QStringLiteral("sysVer=8.1"),
    };
    for (const QString& line : lines)
        m_authInfo += line + QStringLiteral("\r\n");
}

QByteArray OpenSessionObject::dataFormat() const { return encodeMobileText(m_authInfo); }

QByteArray OpenSessionObject::buildInitData() const
{
    const QByteArray text = dataFormat();
    // The text includes the byte-order mark, and its size over two is the count written below,
    // which must fit in a u16.
    if (text.size() / 2 > 0xFFFF)
        return {};
    MiniHeadObject head;
    head.setType(InitType);
    // The data length covers the text plus the two u16 counts: a text of 20 bytes gives 24.
    head.setDataLength(quint32(text.size() + 4));
    head.setPageid(0xFF00);
    QByteArray packet;
    head.copyToMem(&packet);
    appendU16(&packet, quint16(text.size() / 2));
    packet += text;
    appendU16(&packet, 0);
    return packet;
}
