#pragma once

#include "Public/UserEntity.h"

#include <QString>

#include <mutex>
#include <optional>

class SecretStore;

// The store of the quote user: one archive per account type ("register", "tourist") at the
// documents folder's path followed by "userInfo" and the key, plus the current user of the
// process in memory, which once set answers every read.
//
// Archives hold the name in its stored form (Base64 of UTF-8) and never a password: a
// password goes to the secret store under secretKey(key), and only where the user is saved
// with it (saveUserEntityWithArchiver); setCurrentUser forgets the stored one. Archives are
// written through a temporary file and a rename, readable by the user alone. An entity of any
// other account type is never archived. An archive that cannot be read counts as missing.
//
// Both writers rewrite the caller's entity to its stored form (name and password in Base64;
// setCurrentUser empties the password). Safe from any thread.
class UserInfoManager
{
public:
    // secrets: null means SecretStore::sharedInstance().
    explicit UserInfoManager(SecretStore* secrets = nullptr);
    UserInfoManager(const UserInfoManager&) = delete;
    UserInfoManager& operator=(const UserInfoManager&) = delete;

    static UserInfoManager& shareInstance();

    void setCurrentUser(UserEntity& user);
    void saveUserEntityWithArchiver(UserEntity& user);

    std::optional<UserEntity> getUserEntityWithUnachiverWithKey(const QString& key);
    std::optional<UserEntity> getCurrentUserEntityWithUnachiver();
    std::optional<UserEntity> currentUser() const;

    QString currentEntityKey() const;
    // The stem of the archive paths.
    static QString userEntityFileName();
    static QString archivePath(const QString& key);
    static QString secretKey(const QString& key);

    // Null text for null text; decoding gives null text for bytes that are not Base64 of UTF-8.
    static QString encodeWithSystemBase64(const QString& text);
    static QString decodeWithSystemBase64(const QString& text);

private:
    void archive(const UserEntity& stored, const QString& plainPassword);
    std::optional<UserEntity> unarchive(const QString& key);

    SecretStore* const m_secrets;
    mutable std::mutex m_mutex;
    QString m_currentEntityKey;
    std::optional<UserEntity> m_currentUser;
};
