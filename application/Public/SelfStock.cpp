/*
 * Keeps the watch list of stock keys, the {StockCode, Market} records of its listed keys and a
 * capped recently-viewed list. Broker builds keep the watch list in a Base64 file. Every edit goes
 * through markChanged, which sets the dirty flag, stamps the clock and bumps a serial that the
 * server synchronisation compares later; each edit also posts notifications and saves in broker
 * builds. A file of version 0 holds keys without the version mark. Loading it starts a
 * quote-service lookup, and the answer, handled by receiveStuffData, fills the lists and rewrites
 * the file with a version. clearLocalCache sets aside an unpushed change and bumps a generation
 * counter so that answers to earlier requests are dropped.
 */
#include "Public/SelfStock.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Platform/AppPaths.h"
#include "Platform/Clock.h"
#include "Platform/Endpoints.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/HttpClient.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Timer.h"
#include "Platform/TimerFactory.h"
#include "Public/AppNotifications.h"
#include "Public/CustomInfo.h"
#include "Public/ExSafeBase64.h"
#include "Public/LeadingNumbers.h"
#include "Public/QVTools.h"
#include "Public/UserInfoManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QtDebug>

#include <algorithm>

namespace {

// Seconds the quote service is given to answer the market lookup sent by
// requestForSelfStockMarket.
constexpr double LookupTimeoutSeconds = 10.0;

// Replaces each null pointer with the matching shared instance, so a caller can pass only the
// collaborators it wants to replace; every later m_with-> use relies on these being set.
SelfStock::Collaborators withDefaults(SelfStock::Collaborators c)
{
    if (!c.dataService) c.dataService = &MacDataService::sharedInstance();
    if (!c.http) c.http = &HttpClient::sharedInstance();
    if (!c.timers) c.timers = &TimerFactory::sharedInstance();
    if (!c.clock) c.clock = &Clock::sharedInstance();
    if (!c.center) c.center = &NotificationCenter::sharedInstance();
    if (!c.customInfo) c.customInfo = &CustomInfo::sharedInstance();
    if (!c.users) c.users = &UserInfoManager::shareInstance();
    if (!c.endpoints) c.endpoints = &Endpoints::sharedInstance();
    return c;
}

// The markets whose stocks the self-stock table lists: every market shown, and the US stock
// markets too, whose stocks the synchronisation carries as keys like any other.
bool isListedMarket(const QString& stockKey)
{
    return QVTools::isValidateForKeyBoardSpirit(QVTools::getMarketString(stockKey));
}

// Value of one uppercase hexadecimal digit, or -1 for anything else. For example 'C' gives 12,
// while lowercase 'c' gives -1.
int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

SelfStockStore& SelfStockStore::sharedInstance()
{
    return SelfStock::sharedInstance();
}

SelfStock& SelfStock::sharedInstance()
{
    // Created on the first call and never deleted, so no destructor runs for it at program exit.
    static SelfStock* const instance = new SelfStock();
    return *instance;
}

SelfStock::SelfStock()
    : SelfStock(Collaborators())
{
}

SelfStock::SelfStock(const Collaborators& collaborators)
    : m_with(withDefaults(collaborators))
{
}

SelfStock::~SelfStock() = default;

bool SelfStock::isCustomized() const
{
    return m_with.customInfo->isQSCustomizedVersion();
}

void SelfStock::post(QLatin1StringView name)
{
    m_with.center->post(QString(name));
}

QVariantMap SelfStock::record(const QString& stockKey) const
{
    return {{QStringLiteral("StockCode"), QVTools::getCodeString(stockKey)},
            {QStringLiteral("Market"), QVTools::getMarketString(stockKey)}};
}

// Every edit calls this. The flag makes a push due, m_timeStamp lets updateStart wait until the
// last edit is 30 s old, and the serial lets a push that ends later tell whether another edit
// happened meanwhile.
void SelfStock::markChanged()
{
    m_localDidChange = true;
    m_timeStamp = m_with.clock->elapsed();
    ++m_changeSerial;
}

// Only broker builds write the file on each edit; other builds leave the change to the server
// push.
void SelfStock::saveIfCustomized()
{
    if (isCustomized())
        saveToLocalFile();
}

bool SelfStock::isSelfStock(const QString& stockKey) const
{
    return !stockKey.isEmpty() && m_localSelfStocks.contains(stockKey);
}

QStringList SelfStock::getSelfStock() const { return m_localSelfStocks; }
QList<QVariantMap> SelfStock::getSelfStockWithMarket() const { return m_selfStocksWithMarket; }
QList<QVariantMap> SelfStock::getRecentlyScanStockWithMarket() const { return m_recentlyScanStockWithMarket; }

// Empty and duplicate keys change nothing. At 600 keys, the beyond-600 notification is posted and
// the key is not added. A key of an unlisted market enters the watch list without a record, so
// MySelfStocksUpdated is posted only when the record list grows.
void SelfStock::addSelfStockToServer(const QString& stockKey)
{
    if (stockKey.isEmpty() || m_localSelfStocks.contains(stockKey))
        return;
    if (m_localSelfStocks.size() >= MaximumSelfStocks) {
        post(AppNotification::SelfStockBeyond600Notification);
        return;
    }
    markChanged();
    m_localSelfStocks.append(stockKey);
    if (isListedMarket(stockKey)) {
        m_selfStocksWithMarket.append(record(stockKey));
        post(AppNotification::MySelfStocksUpdatedNotification);
    }
    post(AppNotification::selfStockChangeNotification);
    saveIfCustomized();
}

void SelfStock::removeKey(const QString& stockKey)
{
    // removeOne drops only the first occurrence of the key; the record is removed by comparing the
    // whole map that record() builds.
    m_localSelfStocks.removeOne(stockKey);
    m_selfStocksWithMarket.removeAll(record(stockKey));
}

void SelfStock::deleteSelfStockToServer(const QString& stockKey)
{
    if (!m_localSelfStocks.contains(stockKey))
        return;
    markChanged();
    removeKey(stockKey);
    post(AppNotification::selfStockChangeNotification);
    post(AppNotification::MySelfStocksUpdatedNotification);
    saveIfCustomized();
}

// The stamp, the notifications and the save happen once after the loop, and not at all when none
// of the keys was present.
void SelfStock::batchDeleteSelfStocksToServer(const QStringList& stockKeys)
{
    bool removed = false;
    for (const QString& key : stockKeys) {
        if (m_localSelfStocks.contains(key)) {
            removeKey(key);
            removed = true;
        }
    }
    if (!removed)
        return;
    markChanged();
    post(AppNotification::selfStockChangeNotification);
    post(AppNotification::MySelfStocksUpdatedNotification);
    saveIfCustomized();
}

// Keys in stockKeys that are not yet listed are kept too, so the call can add keys. For example,
// [A,B,C] with stockKeys [C,X] becomes [C,X,A,B]. The records are then rebuilt from getStkMktDict,
// skipping keys for which it returns nothing.
void SelfStock::changeSelfStockOrderToServer(const QStringList& stockKeys)
{
    markChanged();
    QStringList ordered = stockKeys;
    for (const QString& key : std::as_const(m_localSelfStocks)) {
        if (!stockKeys.contains(key))
            ordered.append(key);
    }
    m_localSelfStocks = ordered;
    m_selfStocksWithMarket.clear();
    for (const QString& key : std::as_const(m_localSelfStocks)) {
        if (const auto dict = QVTools::getStkMktDict(key))
            m_selfStocksWithMarket.append(*dict);
    }
    saveIfCustomized();
}

// Newest first, capped at 100 by dropping the oldest entry. An entry already present moves to the
// front only with toBegin, and nothing is posted. A new entry is always prepended, whatever
// toBegin says; with 100 entries, the last one goes and the new one becomes index 0.
void SelfStock::addRecentlyScanStock(const QString& code, const QString& market, bool toBegin)
{
    if (code.isEmpty() || market.isEmpty())
        return;
    const QVariantMap entry{{QStringLiteral("StockCode"), code}, {QStringLiteral("Market"), market}};
    const qsizetype at = m_recentlyScanStockWithMarket.indexOf(entry);
    if (at >= 0) {
        if (toBegin)
            m_recentlyScanStockWithMarket.move(at, 0);
        return;
    }
    if (m_recentlyScanStockWithMarket.size() >= MaximumRecentStocks)
        m_recentlyScanStockWithMarket.removeLast();
    m_recentlyScanStockWithMarket.prepend(entry);
    post(AppNotification::RecentlyScanStocksUpdatedNotification);
}

void SelfStock::clearLocalCache()
{
    // A change not pushed yet is kept aside; the next download decides whether it still
    // belongs to the account then signed in.
    if (m_localDidChange) {
        // Only the first clear before a download records the server list, so downloadFinished
        // compares against the list seen when the change was first set aside.
        if (!m_pendingList)
            m_pendingSeenOnServer = m_promoteSelfStocks;
        // Accumulates over repeated clears: pending [A], then a clear holding [B], gives [A,B].
        m_pendingList = toUnion(m_pendingList.value_or(QStringList()), m_localSelfStocks);
        m_pendingOwner = m_currentUser.userName();
    }
    // downloadFinished compares the serial with this value to tell whether an edit came after the
    // clear.
    m_serialAtClear = m_changeSerial;
    // Callbacks of requests started before this point compare their captured generation and ignore
    // their answers.
    ++m_generation;
    m_localSelfStocks.clear();
    m_promoteSelfStocks.clear();
    m_selfStocksWithMarket.clear();
}

// Empty pieces and keys rejected by isSafeRequestValue are dropped. If none remain, the records
// are cleared and posted without a request; otherwise the answer comes back through
// receiveStuffData tagged with LookupInstance.
void SelfStock::requestForSelfStockMarket(const QString& joinedKeys)
{
    QStringList keys;
    for (const QString& key : joinedKeys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (QVTools::isSafeRequestValue(key, QVTools::RequestValue::ListElement))
            keys.append(key);
    }
    if (keys.isEmpty()) {
        m_selfStocksWithMarket.clear();
        post(AppNotification::MySelfStocksUpdatedNotification);
        return;
    }
    // For example, keys [A,B] give "id=9&instance=10087&zipversion=3&codelist=A,B".
    const QString text = QStringLiteral("id=9&instance=%1&zipversion=3&codelist=%2")
                             .arg(LookupInstance)
                             .arg(keys.join(QLatin1Char(',')));
    m_with.dataService->writeTextData(text, LookupTimeoutSeconds, this, LookupInstance);
}

void SelfStock::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* table = dynamic_cast<const PCDBFileDataModel*>(model.get());
    // Answers with another instance id, and models of another type, are ignored.
    if (table && table->instanceId() == LookupInstance)
        analysisRequiredMarkesAndCodes(*table);
}

// The record list is rebuilt from the answer alone, while the watch list only gains keys. Rows
// without a StockKey value, or of unlisted markets, are skipped.
void SelfStock::analysisRequiredMarkesAndCodes(const PCDBFileDataModel& table)
{
    m_selfStocksWithMarket.clear();
    bool added = false;
    for (const QuoteRecord& row : table.arrBody()) {
        const QuoteValue* value = row.get(QuoteDataTypeIds::StockKey);
        if (!value)
            continue;
        const QString key = value->toText();
        if (!isListedMarket(key))
            continue;
        const QVariantMap entry = record(key);
        if (!m_selfStocksWithMarket.contains(entry))
            m_selfStocksWithMarket.append(entry);
        // Keys already listed are not added again, and the limit holds here too.
        if (m_localSelfStocks.contains(key) || m_localSelfStocks.size() >= MaximumSelfStocks)
            continue;
        m_localSelfStocks.append(key);
        added = true;
    }
    // Saved once the whole answer is in, so the file holds every key of it.
    if (added && m_version == 0) {
        m_version = 1;
        saveToLocalFile();
    }
    post(AppNotification::MySelfStocksUpdatedNotification);
}

// Keys are joined with a trailing bar: [A,B] gives "A|B|", and an empty list gives "|". Readers
// drop pieces of one character or less, so the empty piece after the last bar disappears.
QString SelfStock::toCodeList(const QStringList& stockKeys)
{
    QString list = QStringLiteral("|");
    if (!stockKeys.isEmpty())
        list = stockKeys.join(QLatin1Char('|')) + QLatin1Char('|');
    return list;
}

// Keeps the order of local, then appends promote's keys that are not yet present: [A,B] with [B,C]
// gives [A,B,C]. Duplicates already inside local remain.
QStringList SelfStock::toUnion(const QStringList& local, const QStringList& promote)
{
    QStringList merged = local;
    for (const QString& key : promote) {
        if (!merged.contains(key))
            merged.append(key);
    }
    return merged;
}

// Cached after the first call, which also creates the folder; a later change of the custom name
// does not move the file.
QString SelfStock::getSelfStockPath()
{
    if (!m_selfStockPath.isEmpty())
        return m_selfStockPath;
    QString folder = AppPaths::documentsPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += m_with.customInfo->getQSName();
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    // Strips a trailing slash left when getQSName() adds nothing, so the path never holds "//".
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_selfStockPath = folder + QStringLiteral("/selfstock.sav");
    return m_selfStockPath;
}

bool SelfStock::saveToLocalFile()
{
    // Only broker builds clear the dirty flag on save; other builds keep it until a push succeeds.
    if (isCustomized())
        m_localDidChange = false;
    // Never 0: a file of version 0 reads as the older form.
    m_version = std::max<qint64>(m_version + 1, m_with.clock->now().toMSecsSinceEpoch());
    // The file holds the Base64 of UTF-8 text such as "Version=1701|A|B|".
    const QString text = QStringLiteral("Version=%1|%2").arg(m_version).arg(toCodeList(m_localSelfStocks));
    QSaveFile file(getSelfStockPath());
    // QSaveFile replaces the file only on commit, so a failed write leaves the previous file in
    // place.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8().toBase64()) >= 0 && file.commit();
    if (!written)
        qWarning("saveToLocalFile error!");
    return written;
}

void SelfStock::loadLocalSelfStock()
{
    QFile file(getSelfStockPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray encoded = file.readAll();
    if (encoded.isEmpty())
        return;
    QStringList pieces = QString::fromUtf8(QByteArray::fromBase64(encoded)).split(QLatin1Char('|'));
    const QString versionMark = QStringLiteral("Version=");
    // Without the "Version=" mark, every piece is read as a key and m_version keeps its current
    // value.
    const qsizetype mark = pieces.first().indexOf(versionMark);
    if (mark >= 0) {
        m_version = leadingInteger(pieces.first().mid(mark + versionMark.size()));
        // The mark with nothing after it sets the version and loads no keys.
        if (pieces.size() < 2)
            return;
        pieces.removeFirst();
    }
    QStringList items;
    for (const QString& piece : std::as_const(pieces)) {
        // Drops empty and one-character pieces, including the empty piece after the final bar.
        if (piece.size() > 1)
            items.append(piece);
    }
    // A version below 1 means the older form: the keys go to a market lookup, and
    // analysisRequiredMarkesAndCodes adds them later.
    if (m_version < 1) {
        if (!items.isEmpty())
            requestForSelfStockMarket(items.join(QLatin1Char(',')));
        return;
    }
    // Keys are appended to whatever the list already holds, with no duplicate or 600 check; one
    // notification is posted per listed key.
    for (const QString& key : std::as_const(items)) {
        m_localSelfStocks.append(key);
        if (isListedMarket(key)) {
            m_selfStocksWithMarket.append(record(key));
            post(AppNotification::MySelfStocksUpdatedNotification);
        }
    }
}

QString SelfStock::httpDecode(const QString& text)
{
    return httpDecode(text, 0, -1);
}

// Turns %XX escapes into bytes and "%%" into one '%', copies every other character as its UTF-8,
// then reads all bytes as UTF-8. A negative or too-large end means the end of the text, and a
// negative start means 0. For example, "a%41%%" gives "aA%".
QString SelfStock::httpDecode(const QString& text, qsizetype start, qsizetype end)
{
    if (end < 0 || end > text.size())
        end = text.size();
    QByteArray bytes;
    for (qsizetype i = std::max<qsizetype>(start, 0); i < end; ++i) {
        const QChar c = text.at(i);
        // Checked before the hex case, so "%%41" gives "%41" rather than a decoded byte. A '%'
        // without two uppercase hex digits after it is copied unchanged.
        if (c == QLatin1Char('%') && i + 1 < end && text.at(i + 1) == QLatin1Char('%')) {
            bytes.append('%');
            ++i;
        } else if (c == QLatin1Char('%') && i + 2 < end && hexValue(text.at(i + 1)) >= 0 && hexValue(text.at(i + 2)) >= 0) {
            bytes.append(static_cast<char>(hexValue(text.at(i + 1)) * 16 + hexValue(text.at(i + 2))));
            i += 2;
        } else {
            bytes.append(QString(c).toUtf8());
        }
    }
    return QString::fromUtf8(bytes);
}
