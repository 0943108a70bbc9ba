/*
 * Requests the static code tables of several markets from the data service and collects one reply
 * or failure per market. Once the last one arrives, it fills the gaps from the tables stored on
 * disk and calls the caller's block. requestStaticTextWithMarkets resets the counters and sends
 * one text request per accepted market. Both receiveStuffData and failToReceiveStuffData go
 * through dealWithReceivedData, which counts them. The stored tables load lazily through
 * defaultStaticTextDic. archiveStaticText adds newly seen markets to them and hands a copy to a
 * one-thread pool that writes the file.
 */
#include "Public/QVStaticTextManager.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/AppPaths.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/PropertyList.h"
#include "Public/QVTools.h"

#include <QDebug>
#include <QThreadPool>

#include <zlib.h>

namespace {
// This one value serves both as the instance in the request text and as the id the service replies
// under.
constexpr long TablesId = QuoteInstanceIds::StaticCodeTables;
const QString MarketKey = QStringLiteral("market");
const QStringList TableKeys = {QStringLiteral("pricedecimal"), QStringLiteral("codedecimal"),
                               QStringLiteral("volumeunit"), MarketKey};

std::unique_ptr<QThreadPool> serialPool()
{
    auto pool = std::make_unique<QThreadPool>();
    // With one thread, writes run in order, so a later copy of the tables is never overwritten by
    // an earlier one.
    pool->setMaxThreadCount(1);
    return pool;
}
}

QVStaticTextManager::QVStaticTextManager(MacDataService* service, QThreadPool* archivePool)
    : m_service(service ? service : &MacDataService::sharedInstance()),
      m_ownArchivePool(archivePool ? nullptr : serialPool()),
      m_archivePool(archivePool ? archivePool : m_ownArchivePool.get())
{
}

// The own pool waits for a write still running.
QVStaticTextManager::~QVStaticTextManager() = default;

QVStaticTextManager& QVStaticTextManager::sharedInstance()
{
    // The shared instance is never deleted and lives until the process ends.
    static auto* manager = new QVStaticTextManager;
    return *manager;
}

void QVStaticTextManager::requestStaticTextWithMarkets(const QStringList& markets, ReceiveDataBlock block)
{
    QStringList valid = markets;
    // For example, {"USHA", "a&b"} sends one request and expects one reply.
    valid.removeIf([](const QString& market) { return !QVTools::isSafeRequestValue(market); });
    m_receiveDataCount = 0;
    // With no accepted market nothing is sent, so the block does not run for this request.
    m_requestDataCount = quint64(valid.size());
    m_markets = valid;
    if (block)
        m_block = std::move(block);
    for (const QString& market : valid) {
        // getCRC is the CRC of no data, so every request sends the same downloadcrc.
        const QString text = QStringLiteral("id=32&instance=%1&zipversion=3&downloadcrc=%2&market=").arg(TablesId).arg(getCRC());
        // isSafeRequestValue keeps '&', '=' and blanks out of the market, so a market cannot add
        // fields to the request text.
        m_service->writeTextData(text + market, WriteTimeout, this, TablesId);
    }
}

// A reply that yields no table with a market counts as a failed market, so the block still runs.
void QVStaticTextManager::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // A reply that is not text is neither stored nor counted.
    const auto* reply = dynamic_cast<const PCTXTDataModel*>(model.get());
    if (!reply)
        return;
    // The table is filed under the market it names itself, not under the market that was
    // requested.
    const auto table = parseStaticTextToDic(Gb18030Codec::decode(reply->txtData()));
    const QString market = table ? table->value(MarketKey).toString() : QString();
    // A text with no market field still counts as an answer, but stores no table.
    if (!market.isEmpty())
        m_newStaticTextDic.insert(market, *table);
    dealWithReceivedData();
}

void QVStaticTextManager::failToReceiveStuffData(long) { dealWithReceivedData(); }

std::optional<QVariantMap> QVStaticTextManager::parseStaticTextToDic(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QVariantMap table;
    // For example, "market=USHA&pricedecimal=2&x=1&market=USZA" gives market USHA and pricedecimal
    // 2. The unknown key and the repeated market are dropped.
    for (const QString& field : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString key = field.left(equals);
        // equals > 0 rejects fields without '=' (-1) and fields with an empty key (0).
        if (equals > 0 && TableKeys.contains(key) && !table.contains(key))
            table.insert(key, field.mid(equals + 1));
    }
    return table;
}

void QVStaticTextManager::updateStaticTextDataFrom(const QVariantMap& source, QVariantMap& target,
                                                   const QStringList& markets)
{
    for (const QString& market : markets) {
        // A table the target already holds is never replaced.
        if (!target.contains(market) && source.contains(market))
            target.insert(market, source.value(market));
    }
}

std::optional<QVariantMap> QVStaticTextManager::unarchiveStaticText()
{
    const auto stored = PropertyList::readDictionary(getFilePath());
    if (!stored)
        return std::nullopt;
    QVariantMap tables;
    for (auto entry = stored->cbegin(); entry != stored->cend(); ++entry) {
        // File entries that are not maps are left out.
        if (entry.value().typeId() == QMetaType::QVariantMap)
            tables.insert(entry.key(), entry.value());
    }
    return tables;
}

quint32 QVStaticTextManager::getCRC() { return quint32(crc32(0L, Z_NULL, 0)); }

QString QVStaticTextManager::getFilePath() { return AppPaths::cachesPathFollowedBy(QString::fromLatin1(FileName)); }

const QVariantMap& QVStaticTextManager::defaultStaticTextDic()
{
    // A missing file loads as an empty map. The tables then count as known, so the next archive
    // may write the file.
    if (!m_defaultStaticTextDic)
        m_defaultStaticTextDic = unarchiveStaticText().value_or(QVariantMap());
    return *m_defaultStaticTextDic;
}

// Replies past the number of markets stop the counting until the next request.
void QVStaticTextManager::dealWithReceivedData()
{
    ++m_receiveDataCount;
    // For example, with 2 markets a third reply gives 3 > 2. The request count drops to 0, so
    // every later reply stays above it.
    if (m_receiveDataCount > m_requestDataCount) {
        m_requestDataCount = 0;
        return;
    }
    if (m_receiveDataCount != m_requestDataCount)
        return;
    // Without a block the stored tables are neither loaded nor used. In that case
    // archiveStaticText writes nothing unless they were loaded or set before.
    if (m_block)
        updateStaticTextDataFrom(defaultStaticTextDic(), m_newStaticTextDic, m_markets);
    archiveStaticText();
    // Copies: the block may start the next request.
    if (const ReceiveDataBlock block = m_block)
        block(QVariantMap(m_newStaticTextDic));
}

// Markets new to the stored tables take the received ones; a market keeps its first stored
// table. The writer gets a copy, so the GUI thread's tables are never shared with it.
void QVStaticTextManager::archiveStaticText()
{
    if (!m_defaultStaticTextDic)
        return;
    for (const QString& market : m_markets) {
        if (!m_defaultStaticTextDic->contains(market) && m_newStaticTextDic.contains(market))
            m_defaultStaticTextDic->insert(market, m_newStaticTextDic.value(market));
    }
    // An empty table set is never written.
    if (m_defaultStaticTextDic->isEmpty())
        return;
    // The path is taken on the GUI thread, and the lambda owns its copy of the tables.
    m_archivePool->start([tables = *m_defaultStaticTextDic, path = getFilePath()] {
        if (!PropertyList::write(tables, path))
            qWarning("static code tables: cannot write the stored tables");
    });
}
