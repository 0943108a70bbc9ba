#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The trade side's fixed settings from the bundle's property list "JYConfigInfo": top-level keys
// are sections, each a dictionary of keys or an array. Read once, never written; a missing or
// unreadable list answers every lookup with the default (values) or nothing (arrays).
// Read-only after construction, so safe from any thread.
class JYPlistManage
{
public:
    static constexpr const char* BundledResource = ":/JYConfigInfo.plist";

    // Over BundledResource, loaded on first use; never destroyed.
    static JYPlistManage& shareInstance();

    explicit JYPlistManage(const QString& path);

    // The object under the section when it holds at least one element; invalid otherwise, also
    // for an empty section name (empty-text rule of the trade tools).
    QVariant getConfigValueArrayForSectionName(const QString& section) const;
    // "" for an empty section or key name (even with a default); the default when the section is
    // missing or empty or lacks the key; else the key's value as text.
    QString getConfigValueForSectionName(const QString& section, const QString& key,
                                         const QString& defaultText) const;

private:
    std::optional<QVariantMap> m_plistDic;
};
