#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The login packet of one quote connect step: the first frame of every new connection.
//
// Packet: 0x41, u16 9, "zh_CN.GBK", u16 L, L bytes of GB18030 auth text (little-endian). The
// auth text carries the lines Ask, VerifyType, passport64 (the passport block in Base64),
// C-Version, Mac64 and UserName. The passport block: u16 (5 + S + B), 0x36, u16 S, the S
// signature bytes, the B bytes of the passport body.
//
// Contract: buildInitData gives nothing, and leaves authInfo as it was, when authInfo is null,
// when the auth text or the passport block would not fit its 16-bit length, or when the
// version, machine address or user name holds a line break or other control character (it
// would add a line of its own). The passport and signature are never logged.
// One object per connect step, one thread at a time.
class MacOpenSessionObject
{
public:
    static constexpr int MaximumLength = 65535;
    static constexpr const char* DefaultBrokerId = "7000";

    MacOpenSessionObject();

    const QString& authInfo() const { return m_authInfo; }
    void setAuthInfo(const QString& authInfo) { m_authInfo = authInfo; }
    const QString& firstInfo() const { return m_firstInfo; }
    void setFirstInfo(const QString& firstInfo) { m_firstInfo = firstInfo; }
    const QString& passport() const { return m_passport; }
    void setPassport(const QString& passport) { m_passport = passport; }
    const QString& signature() const { return m_signature; }
    void setSignature(const QString& signature) { m_signature = signature; }
    const QString& version() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    const QString& macAddress() const { return m_macAddress; }
    void setMacAddress(const QString& macAddress) { m_macAddress = macAddress; }
    const QString& userName() const { return m_userName; }
    void setUserName(const QString& userName) { m_userName = userName; }

    // Call once: it replaces authInfo with the completed text and the passport's broker id.
    std::optional<QByteArray> buildInitData();

    // The signature's bytes: two characters a byte, a last odd character ignored.
    QByteArray encodeQVSigature() const;
    // The passport cut before "signlength=", its "|"-separated pieces on lines of their own.
    static QString passportBody(const QString& passport);
    // "QSID" of the customisation resource; DefaultBrokerId without a usable one.
    static QString brokerId();
    // The hardware address of the interface "en0" as twelve upper-case hex digits.
    static std::optional<QString> macaddress();

private:
    QString m_authInfo;
    QString m_firstInfo;
    QString m_passport;
    QString m_signature;
    QString m_version;
    QString m_macAddress;
    QString m_userName;
};
