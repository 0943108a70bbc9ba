#pragma once

#include <QString>
#include <QVariantMap>

#include <mutex>
#include <optional>

// The quote market of each trade market number, from the bundle's property list "MarketNumber":
// a dictionary from the decimal text of a trade market number to a quote market code ("16" ->
// "USHA"). The list is read once, when the manager is made; without a readable list the mapping is
// absent and every lookup answers "". Any thread.
class QuoteMarketManager
{
public:
    static constexpr const char* ResourceName = "MarketNumber.plist";

    // Made on first use over the list in resourceFolder(); never destroyed.
    static QuoteMarketManager& sharedInstance();

    // Where the list is looked for (":", the bundle, at start); tests point it at folders of their
    // own. Answers the folder it replaces. Set before making a manager, on the main thread.
    static QString resourceFolder();
    static QString setResourceFolder(const QString& folder);

    // Over the list in resourceFolder().
    QuoteMarketManager();

    std::optional<QVariantMap> configInfo() const;
    void setConfigInfo(std::optional<QVariantMap> configInfo);

    // The quote market code under the number text; "" for none.
    QString quoteMarketOf(const QString& marketNumber) const;

private:
    mutable std::mutex m_mutex;
    std::optional<QVariantMap> m_configInfo;
};
