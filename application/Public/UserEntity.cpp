/*
 * Converts a UserEntity to and from a QVariantMap with the keys userName, password and userInfo,
 * where userInfo is a map of string fields.
 */
#include "Public/UserEntity.h"

namespace {
const QString UserNameKey = QStringLiteral("userName");
const QString PasswordKey = QStringLiteral("password");
const QString UserInfoKey = QStringLiteral("userInfo");

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }
}

QVariantMap UserEntity::encode() const
{
    QVariantMap info;
    // Copies each string field into a QVariantMap, the form decode expects.
    for (auto field = m_userInfoDict.cbegin(); field != m_userInfoDict.cend(); ++field)
        info.insert(field.key(), field.value());
    return {{UserNameKey, m_userName}, {PasswordKey, m_password}, {UserInfoKey, info}};
}

std::optional<UserEntity> UserEntity::decode(const QVariant& archived)
{
    // Anything that is not a map is rejected.
    if (archived.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap values = archived.toMap();
    const QVariant info = values.value(UserInfoKey);
    const QVariant password = values.value(PasswordKey, QString());
    // A missing password reads as empty, but a missing or non-string userName, or a userInfo that
    // is not a map, fails.
    if (!isText(values.value(UserNameKey)) || !isText(password) || info.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    UserEntity entity;
    entity.m_userName = values.value(UserNameKey).toString();
    entity.m_password = password.toString();
    const QVariantMap fields = info.toMap();
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        // One non-string field discards the whole entity.
        if (!isText(field.value()))
            return std::nullopt;
        entity.m_userInfoDict.insert(field.key(), field.value().toString());
    }
    return entity;
}
