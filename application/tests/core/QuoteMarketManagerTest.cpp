/*
 * Checks that QuoteMarketManager, through tools::getQuotaMarketWithSetType, maps trade market
 * texts to quote markets from a property list, either the bundled one or one a test writes into a
 * temporary folder. A trade market text is read as hexadecimal and matched against decimal keys,
 * so "17" finds key "23". A missing key, a value that is not a text, or a text that is not hex
 * gives an empty result.
 */
#include "Trade/QuoteMarketManager.h"

#include "Platform/PropertyList.h"
#include "Trade/tools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the manager at a folder of the test's own while it lives.
class MarketFolder
{
public:
    // m_dir is declared before m_previous, so the temporary directory already exists and has a
    // path when the folder is swapped here; the folder it replaces is kept for the destructor.
    MarketFolder()
        : m_previous(QuoteMarketManager::setResourceFolder(m_dir.path()))
    {
    }
    // Restores the replaced folder so that later tests see the bundled list again.
    ~MarketFolder() { QuoteMarketManager::setResourceFolder(m_previous); }

    bool write(const QVariantMap& list) const
    {
        return PropertyList::write(list, m_dir.filePath(QLatin1String(QuoteMarketManager::ResourceName)));
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

TEST(QuoteMarketManager, TheBundledListMapsTheAShareAndBShareMarkets)
{
    const QuoteMarketManager markets;
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("10"), &markets), QStringLiteral("USHA"));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("20"), &markets), QStringLiteral("USZA"));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("12"), &markets), QStringLiteral("USHB"));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("22"), &markets), QStringLiteral("USZB"));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("10")), QStringLiteral("USHA")) << "the shared manager";
}

TEST(QuoteMarketManager, TradeMarketTextsAreReadAsHexadecimalDigits)
{
    const MarketFolder folder;
    // Keys are decimal: "23" is what hex "17" reaches, the key "17" is not what the text "17"
    // finds, and "24" (hex "18") holds a number where a text is expected.
    ASSERT_TRUE(folder.write({{"23", "USHJ"}, {"17", "wrong key"}, {"24", 5}}));
    const QuoteMarketManager markets;
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("17"), &markets), QStringLiteral("USHJ"));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("10"), &markets), QString("")) << "no entry";
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("18"), &markets), QString("")) << "not a text";
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("1A"), &markets), QString(""));
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("NULL"), &markets), QString(""));
}

TEST(QuoteMarketManager, WithoutTheListEveryLookupIsEmpty)
{
    const MarketFolder folder;
    QuoteMarketManager markets;
    // The temporary folder holds no list, so configInfo reads false until a map is set; hex "10"
    // is 16, the key set below.
    EXPECT_FALSE(markets.configInfo());
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("10"), &markets), QString(""));

    markets.setConfigInfo(QVariantMap{{"16", "USHA"}});
    EXPECT_EQ(tools::getQuotaMarketWithSetType(QStringLiteral("10"), &markets), QStringLiteral("USHA"));
}
