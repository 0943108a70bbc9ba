/*
 * Keeps the quote user per account type. The two writers turn the caller's entity into its stored
 * form and pass it to archive, which records the account type as the current key, writes an
 * archive without a password at archivePath(key), and puts the password into the secret store
 * under secretKey(key) or removes it there. Readers answer from the in-memory current user once
 * one is set; otherwise unarchive reads the archive of the key, decodes the stored name and takes
 * the password from the secret store. One mutex guards only the current user and current key;
 * files and secrets are handled outside it.
 */
#include "Public/UserInfoManager.h"

#include "Platform/AppPaths.h"
#include "Platform/KeyedArchive.h"
#include "Platform/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

namespace {

// Only "register" and "tourist" name an archive; every other text, the empty one included, is
// refused by archive and unarchive.
bool isKnownKey(const QString& key)
{
    return key == QLatin1String(UserEntity::RegisterType) || key == QLatin1String(UserEntity::TouristType);
}

}

// The current key starts as "register", so getCurrentUserEntityWithUnachiver reads the register
// archive until some user is archived.
UserInfoManager::UserInfoManager(SecretStore* secrets)
    : m_secrets(secrets ? secrets : &SecretStore::sharedInstance())
    , m_currentEntityKey(QLatin1String(UserEntity::RegisterType))
{
}

UserInfoManager& UserInfoManager::shareInstance()
{
    // Made on first use and never deleted.
    static auto* manager = new UserInfoManager;
    return *manager;
}

void UserInfoManager::setCurrentUser(UserEntity& user)
{
    {
        std::lock_guard lock(m_mutex);
        // The copy is taken before the caller's entity is rewritten below, so the in-memory user
        // keeps the plain name and password.
        m_currentUser = user;
    }
    user.setUserName(encodeWithSystemBase64(user.userName()));
    // The empty password given to archive makes it remove any password stored in the secret store
    // for this account type.
    user.setPassword(QString(""));
    archive(user, QString());
}

void UserInfoManager::saveUserEntityWithArchiver(UserEntity& user)
{
    // The plain password is taken before the Base64 rewrite: the secret store gets the plain text
    // while the entity passed to archive holds the Base64 form.
    const QString plainPassword = user.password();
    user.setUserName(encodeWithSystemBase64(user.userName()));
    user.setPassword(encodeWithSystemBase64(user.password()));
    archive(user, plainPassword);
}

std::optional<UserEntity> UserInfoManager::getUserEntityWithUnachiverWithKey(const QString& key)
{
    // A set current user wins over any key: asking for "tourist" while a register user is current
    // returns the register user.
    if (auto user = currentUser())
        return user;
    return unarchive(key);
}

std::optional<UserEntity> UserInfoManager::getCurrentUserEntityWithUnachiver()
{
    if (auto user = currentUser())
        return user;
    return unarchive(currentEntityKey());
}

std::optional<UserEntity> UserInfoManager::currentUser() const
{
    std::lock_guard lock(m_mutex);
    return m_currentUser;
}

QString UserInfoManager::currentEntityKey() const
{
    std::lock_guard lock(m_mutex);
    return m_currentEntityKey;
}

QString UserInfoManager::userEntityFileName()
{
    return AppPaths::documentsPathFollowedBy(QStringLiteral("userInfo"));
}

QString UserInfoManager::archivePath(const QString& key)
{
    return userEntityFileName() + key;
}

QString UserInfoManager::secretKey(const QString& key)
{
    return QStringLiteral("userInfo") + key;
}

QString UserInfoManager::encodeWithSystemBase64(const QString& text)
{
    // Null stays null, so a missing name or password is not turned into a text.
    if (text.isNull())
        return {};
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString UserInfoManager::decodeWithSystemBase64(const QString& text)
{
    if (text.isNull())
        return {};
    // AbortOnBase64DecodingErrors makes any character outside Base64 a failure, which the test on
    // the result then turns into null text.
    const auto bytes = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    // The stateless decoder's error flag catches byte sequences that are not UTF-8, so decoding
    // "/w==" (the single byte 0xFF) gives null.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(*bytes);
    if (utf8.hasError())
        return {};
    // Empty bytes decode to the empty text, never to null.
    return decoded.isNull() ? QString("") : decoded;
}

// The archive keeps the stored name and no password; the password goes to the secret store.
void UserInfoManager::archive(const UserEntity& stored, const QString& plainPassword)
{
    // The key comes from the "accountType" entry of the user info; for an unknown type nothing
    // changes, not even the current key.
    const QString key = stored.accountType();
    if (!isKnownKey(key)) {
        qWarning("user store: a user of an unknown account type is not archived");
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // The current key moves before the file is written, so a failed write still leaves later
        // reads pointed at this key.
        m_currentEntityKey = key;
    }
    UserEntity withoutPassword = stored;
    // Even the Base64 password set by saveUserEntityWithArchiver is dropped here; only the secret
    // store ever holds a password.
    withoutPassword.setPassword(QString(""));
    KeyedArchive archive;
    archive.encode(key, withoutPassword.encode());
    const QString path = archivePath(key);
    // Creates the folder of the archive path first, since the documents folder may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!archive.write(path, PropertyList::Access::OwnerOnly))
        qWarning("user store: cannot write the %s archive", qPrintable(key));
    if (plainPassword.isEmpty())
        m_secrets->remove(secretKey(key));
    else
        m_secrets->write(secretKey(key), plainPassword);
}

std::optional<UserEntity> UserInfoManager::unarchive(const QString& key)
{
    if (!isKnownKey(key))
        return std::nullopt;
    // An archive that is missing or unreadable gives no entity.
    const auto archive = KeyedArchive::read(archivePath(key));
    if (!archive)
        return std::nullopt;
    auto entity = UserEntity::decode(archive->decode(key));
    if (!entity)
        return std::nullopt;
    const QString name = decodeWithSystemBase64(entity->userName());
    // A stored name that is not Base64 of UTF-8 rejects the whole entity rather than returning the
    // stored form.
    if (name.isNull())
        return std::nullopt;
    entity->setUserName(name);
    // Without a stored secret the password is the empty text.
    entity->setPassword(m_secrets->read(secretKey(key)).value_or(QString("")));
    return entity;
}
