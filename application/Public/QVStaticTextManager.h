#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class MacDataService;
class QThreadPool;

// The static code tables of markets (request id 32 under the fixed instance 123456): per market
// the decimals of prices and codes and the volume unit, each table a map of the texts
// "pricedecimal", "codedecimal", "volumeunit" and "market". The tables of one request reach the
// caller's block once every market has answered or failed; markets without an answer take the
// table stored in the file beside the caches folder, and markets new to that file are added to
// it in the background.
//
// Contract: requests, replies and the block run on the GUI thread. The file is written by a
// serial background task from a copy of the stored tables, through a temporary file and a
// rename. Markets refused by isSafeRequestValue are neither sent nor counted.
class QVStaticTextManager : public ReceiveDispatchData
{
public:
    using ReceiveDataBlock = std::function<void(const QVariantMap& tablesByMarket)>;

    static constexpr double WriteTimeout = 10.0;
    static constexpr const char* FileName = "staticText.plist";

    // Without a service: the shared data service. Without a pool: one serial archive thread of
    // its own. A given pool must run one task at a time.
    explicit QVStaticTextManager(MacDataService* service = nullptr, QThreadPool* archivePool = nullptr);
    ~QVStaticTextManager() override;

    static QVStaticTextManager& sharedInstance();

    // A request without a block keeps the previous block.
    void requestStaticTextWithMarkets(const QStringList& markets, ReceiveDataBlock block = {});

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // "key=value" fields separated by "&", in any order, the last one with or without its "&";
    // only the four table keys are kept. Nothing for an empty text.
    static std::optional<QVariantMap> parseStaticTextToDic(const QString& text);
    // Each market of the list without a table in the target takes the source's table, if any.
    static void updateStaticTextDataFrom(const QVariantMap& source, QVariantMap& target, const QStringList& markets);
    // The file's tables; nothing when it is missing or unreadable.
    static std::optional<QVariantMap> unarchiveStaticText();
    static quint32 getCRC();
    static QString getFilePath();

    const QVariantMap& newStaticTextDic() const { return m_newStaticTextDic; }
    void setNewStaticTextDic(const QVariantMap& tables) { m_newStaticTextDic = tables; }
    // Loaded from the file on first use.
    const QVariantMap& defaultStaticTextDic();
    void setDefaultStaticTextDic(const QVariantMap& tables) { m_defaultStaticTextDic = tables; }
    const ReceiveDataBlock& staticTextReceiveDataBlock() const { return m_block; }
    void setStaticTextReceiveDataBlock(ReceiveDataBlock block) { m_block = std::move(block); }

    quint64 receiveDataCount() const { return m_receiveDataCount; }
    quint64 requestDataCount() const { return m_requestDataCount; }
    const QStringList& markets() const { return m_markets; }

private:
    void dealWithReceivedData();
    void archiveStaticText();

    MacDataService* m_service;
    std::unique_ptr<QThreadPool> m_ownArchivePool;
    QThreadPool* m_archivePool;
    quint64 m_receiveDataCount = 0;
    quint64 m_requestDataCount = 0;
    QStringList m_markets;
    ReceiveDataBlock m_block;
    QVariantMap m_newStaticTextDic;
    // Absent until loaded: nothing is written before the stored tables are known.
    std::optional<QVariantMap> m_defaultStaticTextDic;
};
