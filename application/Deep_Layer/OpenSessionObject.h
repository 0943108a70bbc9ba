#pragma once

#include <QByteArray>
#include <QString>

// The init packet of a mobile connection: a mobile head (type 0x70000, page id 0xFF00) and
// the init text (lines ended by CR LF) as a u16-counted UTF-16 text, then an empty second text.
class OpenSessionObject
{
public:
    // Fixed device ids of this client, in the form the mobile server expects.
    static constexpr const char* Udid = "5f3a9c0e7b21d4869a0c3e5f71b2d8e4";
    static constexpr const char* OpenUdid = "0c9e4b7a2f18d3650e7a9c4b1f2d8e6a3b5c7d90";
    static constexpr quint32 InitType = 0x70000;

    // Fills authInfo with the init text.
    OpenSessionObject();

    const QString& authInfo() const { return m_authInfo; }
    void setAuthInfo(const QString& value) { m_authInfo = value; }

    // authInfo as UTF-16 little-endian with a byte-order mark.
    QByteArray dataFormat() const;
    // Empty when the text is too long for its 16-bit count.
    QByteArray buildInitData() const;

private:
    QString m_authInfo;
};
