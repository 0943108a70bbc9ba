#include "Public/UserInfoManager.h"

#include "FileMode.h"
#include "MemorySecretStore.h"
#include "Platform/KeyedArchive.h"
#include "TemporaryDocuments.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

UserEntity user(const QString& name, const QString& password, const QString& accountType)
{
    UserEntity entity;
    entity.setUserName(name);
    entity.setPassword(password);
    entity.setUserInfoDict({{QStringLiteral("accountType"), accountType},
                            {QStringLiteral("userid"), QStringLiteral("10086")},
                            {QStringLiteral("account"), name}});
    return entity;
}

QVariantMap archived(const QString& key)
{
    const auto archive = KeyedArchive::read(UserInfoManager::archivePath(key));
    return archive ? archive->decode(key).toMap() : QVariantMap();
}

const QString Register = QStringLiteral("register");
const QString Tourist = QStringLiteral("tourist");

// A documents folder and an in-memory secret store of the test's own.
struct UserStoreSetting
{
    TemporaryDocuments documents;
    MemorySecretStore secrets;
    UserInfoManager store{&secrets};
};

}

TEST(UserInfoManager, SetCurrentUserArchivesNoPasswordKeepsThePlainUserAndRewritesTheCaller)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    const UserEntity plain = user(QStringLiteral("alice"), QStringLiteral("s3cret"), Register);
    UserEntity given = plain;
    store.setCurrentUser(given);

    EXPECT_EQ(given.userName(), QStringLiteral("YWxpY2U="));
    EXPECT_EQ(given.password(), QString());
    EXPECT_EQ(given.userInfoDict(), plain.userInfoDict());
    EXPECT_EQ(store.currentUser(), plain);
    EXPECT_EQ(store.getCurrentUserEntityWithUnachiver(), plain);
    EXPECT_EQ(store.getUserEntityWithUnachiverWithKey(Tourist), plain);

    const QVariantMap stored = archived(Register);
    EXPECT_EQ(stored.value(QStringLiteral("userName")).toString(), QStringLiteral("YWxpY2U="));
    EXPECT_EQ(stored.value(QStringLiteral("password")).toString(), QString());
    EXPECT_TRUE(secrets.values().isEmpty());

    UserInfoManager nextStart(&secrets);
    const auto read = nextStart.getUserEntityWithUnachiverWithKey(Register);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userName(), QStringLiteral("alice"));
    EXPECT_EQ(read->password(), QString());
}

TEST(UserInfoManager, SavedTouristReadsBackPlainWithNoUserInMemory)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    const UserEntity plain = user(QStringLiteral("guest_42"), QStringLiteral("pw-42"), Tourist);
    UserEntity given = plain;
    store.saveUserEntityWithArchiver(given);

    EXPECT_EQ(given.userName(), QStringLiteral("Z3Vlc3RfNDI="));
    EXPECT_EQ(given.password(), QStringLiteral("cHctNDI="));
    EXPECT_FALSE(store.currentUser());
    EXPECT_EQ(store.currentEntityKey(), Tourist);
    EXPECT_EQ(store.getCurrentUserEntityWithUnachiver(), plain);
    EXPECT_FALSE(store.getUserEntityWithUnachiverWithKey(Register));
}

TEST(UserInfoManager, NonAsciiNameRoundTrips)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    const UserEntity plain = user(QStringLiteral("张三·テスト😀"), QStringLiteral("密码"), Register);
    UserEntity given = plain;
    store.saveUserEntityWithArchiver(given);
    EXPECT_EQ(UserInfoManager::decodeWithSystemBase64(given.userName()), plain.userName());
    EXPECT_EQ(UserInfoManager(&secrets).getUserEntityWithUnachiverWithKey(Register), plain);
}

TEST(UserInfoManager, UnknownAccountTypeNeverOverwritesAStoredUser)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    UserEntity registered = user(QStringLiteral("alice"), QStringLiteral("a-pw"), Register);
    store.saveUserEntityWithArchiver(registered);
    const QByteArray before = readBytes(UserInfoManager::archivePath(Register));

    for (const QString& type : {QStringLiteral("vip"), QString()}) {
        UserEntity other = user(QStringLiteral("mallory"), QStringLiteral("m-pw"), type);
        store.saveUserEntityWithArchiver(other);
        EXPECT_EQ(store.currentEntityKey(), Register);
        EXPECT_EQ(readBytes(UserInfoManager::archivePath(Register)), before);
        EXPECT_FALSE(QFile::exists(UserInfoManager::archivePath(QString())));
    }
    EXPECT_EQ(store.getCurrentUserEntityWithUnachiver(),
              user(QStringLiteral("alice"), QStringLiteral("a-pw"), Register));
    EXPECT_EQ(secrets.values(), (QMap<QString, QString>{{UserInfoManager::secretKey(Register), "a-pw"}}));
}

TEST(UserInfoManager, ArchivesHoldNoPasswordAndAreReadableByTheUserAlone)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    const QString path = UserInfoManager::archivePath(Tourist);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));

    UserEntity tourist = user(QStringLiteral("guest"), QStringLiteral("hunter2-pw"), Tourist);
    store.saveUserEntityWithArchiver(tourist);
    UserEntity registered = user(QStringLiteral("bob"), QStringLiteral("bob-pw"), Register);
    store.setCurrentUser(registered);

    for (const QString& key : {Tourist, Register}) {
        const QString file = UserInfoManager::archivePath(key);
        const QByteArray bytes = readBytes(file);
        ASSERT_FALSE(bytes.isEmpty()) << key.toStdString();
        for (const QByteArray& secret : {QByteArray("hunter2-pw"), QByteArray("hunter2-pw").toBase64(),
                                        QByteArray("bob-pw"), QByteArray("bob-pw").toBase64()})
            EXPECT_FALSE(bytes.contains(secret)) << key.toStdString();
        EXPECT_EQ(fileMode(file), 0600) << key.toStdString();
    }
    EXPECT_EQ(secrets.values(), (QMap<QString, QString>{{UserInfoManager::secretKey(Tourist), "hunter2-pw"}}));
}

TEST(UserInfoManager, SetCurrentUserForgetsTheRememberedPassword)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    UserEntity saved = user(QStringLiteral("alice"), QStringLiteral("old-pw"), Register);
    store.saveUserEntityWithArchiver(saved);
    UserEntity current = user(QStringLiteral("alice"), QStringLiteral("new-pw"), Register);
    store.setCurrentUser(current);
    EXPECT_TRUE(secrets.values().isEmpty());
    EXPECT_EQ(UserInfoManager(&secrets).getCurrentUserEntityWithUnachiver()->password(), QString());
}

TEST(UserInfoManager, ArchiveThatCannotBeReadCountsAsMissing)
{
    UserStoreSetting setting;
    auto& [documents, secrets, store] = setting;
    UserEntity saved = user(QStringLiteral("alice"), QStringLiteral("pw"), Register);
    store.saveUserEntityWithArchiver(saved);
    const QString path = UserInfoManager::archivePath(Register);
    const QByteArray good = readBytes(path);

    KeyedArchive badName;
    badName.encode(Register, QVariantMap{{"userName", "%%not base64%%"}, {"password", ""}, {"userInfo", QVariantMap()}});
    KeyedArchive notAnEntity;
    notAnEntity.encode(Register, QStringLiteral("text"));
    KeyedArchive otherKey;
    otherKey.encode(Tourist, archived(Register));
    const QList<QByteArray> unreadable = {good.left(good.size() / 2), QByteArray("garbage"), QByteArray(),
                                          *badName.data(), *notAnEntity.data(), *otherKey.data()};
    for (const QByteArray& bytes : unreadable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(UserInfoManager(&secrets).getUserEntityWithUnachiverWithKey(Register)) << bytes.left(40).constData();
    }
    QFile::remove(path);
    EXPECT_FALSE(UserInfoManager(&secrets).getUserEntityWithUnachiverWithKey(Register));
}

TEST(UserInfoManager, Base64OfUtf8BothWays)
{
    EXPECT_TRUE(UserInfoManager::encodeWithSystemBase64(QString()).isNull());
    EXPECT_TRUE(UserInfoManager::decodeWithSystemBase64(QString()).isNull());
    EXPECT_EQ(UserInfoManager::encodeWithSystemBase64(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(UserInfoManager::decodeWithSystemBase64(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(UserInfoManager::encodeWithSystemBase64(QStringLiteral("张")), QStringLiteral("5byg"));
    EXPECT_EQ(UserInfoManager::decodeWithSystemBase64(QStringLiteral("5byg")), QStringLiteral("张"));
    EXPECT_TRUE(UserInfoManager::decodeWithSystemBase64(QStringLiteral("not base64!")).isNull());
    EXPECT_TRUE(UserInfoManager::decodeWithSystemBase64(QStringLiteral("/w==")).isNull()); // 0xFF is not UTF-8
}
