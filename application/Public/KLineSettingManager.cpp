/*
 * Holds the single entity in use, reads it from its archive file at construction and writes it
 * back on save. getKLineSettingEntity() repairs the entity group by group through checkGroup() and
 * the member pointers of KLineMASettingKind before handing it out, so every reader sees lists of
 * the right lengths and ranges. When the archive lacks an entity, the entity stays null between
 * construction and the first get, and that get supplies a default one.
 */
#include "Public/KLineSettingManager.h"

#include "Platform/AppPaths.h"
#include "Platform/KeyedArchive.h"
#include "Public/KLineMASettingKind.h"
#include "Public/KLineSettingEntity.h"

namespace {

// Settings files come from outside, and every reader indexes the lists by line: a group
// that does not fit its kind is replaced before anyone reads it.
void checkGroup(KLineSettingEntity& entity, const KLineMASettingKind& kind)
{
    // Defaults are repaired first, so current settings that fail below are refilled from defaults
    // that fit. Example: a new entity's empty current price group has 0 entries instead of 8, so
    // it becomes a copy of the built-in price defaults.
    if (!kind.fits(*(entity.*kind.defaults)()))
        (entity.*kind.setDefaults)(std::make_shared<KLineMASettings>(kind.builtInDefaults()));
    // The copy is a new object, so later edits to the current settings do not reach the defaults.
    if (!kind.fits(*(entity.*kind.settings)()))
        (entity.*kind.setSettings)(std::make_shared<KLineMASettings>(*(entity.*kind.defaults)()));
}

} // namespace

KLineSettingManager& KLineSettingManager::shareInstance()
{
    static auto* instance = new KLineSettingManager(defaultFileName());
    return *instance;
}

QString KLineSettingManager::defaultFileName()
{
    return AppPaths::documentsPathFollowedBy(QString::fromLatin1(FileName));
}

KLineSettingManager::KLineSettingManager(const QString& fileName)
    : m_fileName(fileName)
{
    m_entity = getKLineSettingEntityWithUnarchiver();
}

std::shared_ptr<KLineSettingEntity> KLineSettingManager::getKLineSettingEntity()
{
    if (!m_entity)
        m_entity = std::make_shared<KLineSettingEntity>();
    // The check runs on every call, so an entity set through setKLineSettingEntity() or a save is
    // repaired before it is next handed out.
    checkGroup(*m_entity, KLineMASettingKind::price());
    checkGroup(*m_entity, KLineMASettingKind::volume());
    return m_entity;
}

void KLineSettingManager::saveKLineSettingEntityWithArchiver(const std::shared_ptr<KLineSettingEntity>& entity)
{
    if (!entity)
        return;
    // The entity becomes the one in use before the write and stays in use even if the write fails.
    m_entity = entity;
    KeyedArchive archive;
    archive.encode(QString::fromLatin1(ArchiveKey), entity->encode());
    archive.write(m_fileName);
}

// An archive that cannot be decoded counts as no file.
std::shared_ptr<KLineSettingEntity> KLineSettingManager::getKLineSettingEntityWithUnarchiver() const
{
    const auto archive = KeyedArchive::read(m_fileName);
    if (!archive)
        return std::make_shared<KLineSettingEntity>();
    const QVariant archived = archive->decode(QString::fromLatin1(ArchiveKey));
    // An archive without an entity under the key gives null, which getKLineSettingEntity()
    // replaces with a default entity.
    if (!archived.isValid())
        return nullptr;
    const auto entity = KLineSettingEntity::decode(archived);
    return entity ? std::make_shared<KLineSettingEntity>(*entity) : std::make_shared<KLineSettingEntity>();
}
