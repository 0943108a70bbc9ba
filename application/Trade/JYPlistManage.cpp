/*
 * Loads the property list once into an optional dictionary and answers section lookups from it. An
 * absent dictionary, from a missing or unreadable file, makes both lookups fall back.
 */
#include "Trade/JYPlistManage.h"

#include "Platform/PropertyList.h"
#include "Trade/tools.h"

namespace {

// Arrays and dictionaries count their elements; anything else holds none.
qsizetype elementCount(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList().size();
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap().size();
    return 0;
}

} // namespace

JYPlistManage& JYPlistManage::shareInstance()
{
    // Allocated and never deleted, so the instance stays usable up to program exit.
    static auto* instance = new JYPlistManage(QString::fromLatin1(BundledResource));
    return *instance;
}

JYPlistManage::JYPlistManage(const QString& path)
    : m_plistDic(PropertyList::readDictionary(path))
{
}

QVariant JYPlistManage::getConfigValueArrayForSectionName(const QString& section) const
{
    if (!m_plistDic || tools::isNilOrEmpty(section))
        return QVariant();
    const QVariant value = m_plistDic->value(section);
    // A text or number section counts 0, like an empty array, and reads as invalid.
    return elementCount(value) > 0 ? value : QVariant();
}

QString JYPlistManage::getConfigValueForSectionName(const QString& section, const QString& key,
                                                    const QString& defaultText) const
{
    if (tools::isNilOrEmpty(section) || tools::isNilOrEmpty(key))
        return QString();
    // A section that is an array, or no section at all, gives an empty map, so every key falls to
    // the default.
    const QVariant sectionValue = m_plistDic ? m_plistDic->value(section) : QVariant();
    const QVariantMap keys = sectionValue.toMap();
    const auto found = keys.constFind(key);
    return found == keys.cend() ? defaultText : found->toString();
}
