/*
 * Maps trade market numbers to quote market codes from a property list read once at construction.
 * The folder to search is held in a function-local string that tests can swap. The loaded map sits
 * behind a mutex, so reads, replacement and lookups may come from different threads.
 */
#include "Trade/QuoteMarketManager.h"

#include "Platform/PropertyList.h"

#include <utility>

namespace {

QString& resourceFolderHeld()
{
    static QString folder = QStringLiteral(":");
    return folder;
}

} // namespace

QuoteMarketManager& QuoteMarketManager::sharedInstance()
{
    static auto* const manager = new QuoteMarketManager;
    return *manager;
}

QString QuoteMarketManager::resourceFolder()
{
    return resourceFolderHeld();
}

QString QuoteMarketManager::setResourceFolder(const QString& folder)
{
    // std::exchange stores the new folder and returns the old one, so a caller can put it back
    // afterwards.
    return std::exchange(resourceFolderHeld(), folder);
}

QuoteMarketManager::QuoteMarketManager()
    : m_configInfo(PropertyList::readDictionary(resourceFolder() + u'/' + QLatin1String(ResourceName)))
{
}

std::optional<QVariantMap> QuoteMarketManager::configInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_configInfo;
}

void QuoteMarketManager::setConfigInfo(std::optional<QVariantMap> configInfo)
{
    std::lock_guard lock(m_mutex);
    m_configInfo = std::move(configInfo);
}

QString QuoteMarketManager::quoteMarketOf(const QString& marketNumber) const
{
    std::lock_guard lock(m_mutex);
    if (!m_configInfo)
        return QStringLiteral("");
    const QVariant code = m_configInfo->value(marketNumber);
    // A value that is present but is not text, such as a number, also answers "".
    return code.typeId() == QMetaType::QString ? code.toString() : QStringLiteral("");
}
