#include "Public/KLineSettingManager.h"

#include "Platform/AppPaths.h"
#include "Platform/KeyedArchive.h"
#include "Public/KLineSettingEntity.h"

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
    if (m_entity->kLineOHLCMASettingMDic()->isEmpty())
        m_entity->setKLineOHLCMASettingMDic(std::make_shared<KLineMASettings>(*m_entity->kLineOHLCMADefaultSettingDic()));
    if (m_entity->kLineVOLMASettingMDic()->isEmpty())
        m_entity->setKLineVOLMASettingMDic(std::make_shared<KLineMASettings>(*m_entity->kLineVOLMADefaultSettingDic()));
    return m_entity;
}

void KLineSettingManager::saveKLineSettingEntityWithArchiver(const std::shared_ptr<KLineSettingEntity>& entity)
{
    if (!entity)
        return;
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
    if (!archived.isValid())
        return nullptr;
    const auto entity = KLineSettingEntity::decode(archived);
    return entity ? std::make_shared<KLineSettingEntity>(*entity) : std::make_shared<KLineSettingEntity>();
}
