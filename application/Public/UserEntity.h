#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// The quote user: name, password and the passport fields kept with it ("accountType",
// "userid", "account"). A plain value: copies are independent.
//
// In an archive the name and password are held in their stored form (Base64 of UTF-8);
// encode/decode move the three keyed values "userName", "password" and "userInfo" as they
// stand, without converting.
class UserEntity
{
public:
    using UserInfo = QMap<QString, QString>;

    static constexpr const char* AccountTypeKey = "accountType";
    static constexpr const char* RegisterType = "register";
    static constexpr const char* TouristType = "tourist";

    const QString& userName() const { return m_userName; }
    void setUserName(const QString& userName) { m_userName = userName; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const UserInfo& userInfoDict() const { return m_userInfoDict; }
    void setUserInfoDict(const UserInfo& userInfoDict) { m_userInfoDict = userInfoDict; }

    QString accountType() const { return m_userInfoDict.value(QLatin1String(AccountTypeKey)); }

    QVariantMap encode() const;
    // Nothing when a value is missing or not a text (the password may be missing).
    static std::optional<UserEntity> decode(const QVariant& archived);

    bool operator==(const UserEntity&) const = default;

private:
    QString m_userName;
    QString m_password;
    UserInfo m_userInfoDict;
};
