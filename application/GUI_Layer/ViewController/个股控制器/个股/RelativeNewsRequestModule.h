#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class Endpoints;
class HttpClient;
class MacDataService;
class RelativeNewsDispatchData;

// Fetches the news of one stock for a news list: the news tree (the columns and their address
// templates) and a column of news by its position in the market's column list. The columns
// come from the quote server, under their text id as instance; the second column of Hong Kong
// markets comes from the news host's feed over HTTP instead.
//
// A reply is read by its model: a tree for an XML model, a column for a text model. Every
// module that asked for a column hears its replies, so the table is taken from the text id
// inside the reply, and a reply naming another stock than this module's is dropped. A failed
// column clears its table; a failed tree reports nothing. A code or market that cannot stand
// in a request text sends nothing.
//
// Contract: GUI thread only. The module is a requester of its data service and leaves it when
// destroyed; a feed request still running then reports nothing. It holds its receiver weakly.
class RelativeNewsRequestModule : public ReceiveDispatchData
{
public:
    static constexpr double WriteTimeout = 10.0;
    static constexpr long NewsTreeRequestId = 1000;
    static constexpr long NewsColumnRequestId = 1001;
    static constexpr long HongKongFeedTextId = 32770;
    static constexpr const char* HongKongFeedPath = "/hks/hknews_list/index.xml";

    // Without a service, client or endpoints: the shared ones.
    explicit RelativeNewsRequestModule(MacDataService* service = nullptr, HttpClient* http = nullptr,
                                       const Endpoints* endpoints = nullptr);

    const QString& stockCode() const { return m_stockCode; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    const QString& market() const { return m_market; }
    void setMarket(const QString& market) { m_market = market; }
    // Null once the receiver is destroyed.
    RelativeNewsDispatchData* newsDelegate() const;
    void setNewsDelegate(RelativeNewsDispatchData* delegate);

    void requestForRelativeNewsTree();
    // position: 0 (left table) or 1 (right table) in the market's column list.
    void requestForRelativeNewsWithTextID(int position);
    void requestForRelativeNewsForHK();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // The text ids of a market's columns, by position; none for an empty market.
    static QList<long> textIdsOfMarket(const QString& market);
    // The table a text id fills; 0 for one without an entry.
    static int tableFlagOfTextId(long textId);

private:
    void receiveNewsColumn(const QByteArray& body);

    MacDataService* m_service;
    HttpClient* m_http;
    const Endpoints* m_endpoints;
    RelativeNewsDispatchData* m_delegate = nullptr;
    std::weak_ptr<const bool> m_delegateLife;
    QString m_stockCode;
    QString m_market;
    // Drops the feed request's completion with the module.
    QObject m_feedContext;
};
