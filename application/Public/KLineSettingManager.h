#pragma once

#include <QString>

#include <memory>

class KLineSettingEntity;

// Keeps the candlestick chart's moving-average settings in use and their file: the
// documents folder's path followed directly by "KLineSetting2", a keyed archive holding the
// entity under "KLineSettingKey2". A missing file, one that cannot be decoded, or one
// without the entity gives the built-in defaults; nothing is written until a save, which
// replaces the file through a temporary file and a rename (a failed write is not reported).
// Main thread only, apart from the once-only creation of shareInstance().
class KLineSettingManager
{
public:
    static constexpr const char* FileName = "KLineSetting2";
    static constexpr const char* ArchiveKey = "KLineSettingKey2";

    // Reads the file at its standard place on first use; never destroyed.
    static KLineSettingManager& shareInstance();
    static QString defaultFileName();

    // Reads the entity in use from the file.
    explicit KLineSettingManager(const QString& fileName);

    // The entity in use; the same object until a save replaces it. Each group is checked
    // first (KLineMASettingKind::fits): defaults that do not fit become the built-in ones,
    // and current settings that do not fit (empty ones among them) a deep copy of the
    // defaults.
    std::shared_ptr<KLineSettingEntity> getKLineSettingEntity();
    // Nothing for a null entity; else it becomes the entity in use and is written to the file.
    void saveKLineSettingEntityWithArchiver(const std::shared_ptr<KLineSettingEntity>& entity);
    // The file's entity; a new default entity when the file cannot be read or decoded; null
    // when the archive holds no entity.
    std::shared_ptr<KLineSettingEntity> getKLineSettingEntityWithUnarchiver() const;

    const std::shared_ptr<KLineSettingEntity>& kLineSettingEntity() const { return m_entity; }
    void setKLineSettingEntity(std::shared_ptr<KLineSettingEntity> entity) { m_entity = std::move(entity); }
    const QString& kLineSettingFileName() const { return m_fileName; }
    void setKLineSettingFileName(const QString& fileName) { m_fileName = fileName; }

private:
    std::shared_ptr<KLineSettingEntity> m_entity;
    QString m_fileName;
};
