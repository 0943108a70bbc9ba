/*
 * Sends news requests for the current stock code and market. Column and tree requests go to the
 * quote data service, and the Hong Kong feed goes over HTTP. Replies come back through
 * receiveStuffData and failToReceiveStuffData, which parse them and call the delegate only while
 * its life token holds. The market's column list maps a position to a text id, and
 * tableFlagOfTextId maps that id back to a table. With the lists as written, every first column
 * fills table 0 and every second one fills table 1.
 */
#include "RelativeNewsRequestModule.h"

#include "RelativeNewsDispatchData.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/PCXMLDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "GUI_Layer/ViewController/模型/HongKongNewsFeed.h"
#include "GUI_Layer/ViewController/模型/NewsColumnReply.h"
#include "GUI_Layer/ViewController/模型/NewsTreeItem.h"
#include "Platform/Endpoints.h"
#include "Platform/HttpClient.h"
#include "Public/QVTools.h"

#include <QUrl>

RelativeNewsRequestModule::RelativeNewsRequestModule(MacDataService* service, HttpClient* http,
                                                     const Endpoints* endpoints)
    : m_service(service ? service : &MacDataService::sharedInstance()),
      m_http(http ? http : &HttpClient::sharedInstance()),
      m_endpoints(endpoints ? endpoints : &Endpoints::sharedInstance())
{
}

RelativeNewsDispatchData* RelativeNewsRequestModule::newsDelegate() const
{
    // An expired token yields null even while m_delegate is still set.
    return m_delegateLife.expired() ? nullptr : m_delegate;
}

void RelativeNewsRequestModule::setNewsDelegate(RelativeNewsDispatchData* delegate)
{
    m_delegate = delegate;
    // The token is taken when the delegate is set; null clears both.
    m_delegateLife = delegate ? delegate->lifeToken() : std::weak_ptr<const bool>();
}

QList<long> RelativeNewsRequestModule::textIdsOfMarket(const QString& market)
{
    using namespace QuoteInstanceIds;
    // Example: "USHI" gives commentary at position 0 and headlines at 1. "UIFF" has a single
    // column. A market without an entry gets stock news and industry news.
    static const QHash<QString, QList<long>> columns = {
        {"UIFF", {IndexFuturesNews}},
        {"USHI", {MarketCommentaryNews, MarketHeadlineNews}},
        {"USZI", {MarketCommentaryNews, MarketHeadlineNews}},
        {"UHKI", {StockNews, HongKongFeedTextId}},
        {"UHKM", {StockNews, HongKongFeedTextId}},
        {"UHKG", {StockNews, HongKongFeedTextId}},
        {"UNQS", {StockNews, UsAnnouncementNews}},
        {"UNYN", {StockNews, UsAnnouncementNews}},
        {"UNQQ", {StockNews, UsAnnouncementNews}},
        {"UNYA", {StockNews, UsAnnouncementNews}},
    };
    if (market.isEmpty())
        return {};
    return columns.value(market, {StockNews, IndustryNews});
}

int RelativeNewsRequestModule::tableFlagOfTextId(long textId)
{
    using namespace QuoteInstanceIds;
    static const QList<long> rightTable = {MarketHeadlineNews, IndustryNews, HongKongFeedTextId, UsAnnouncementNews};
    return rightTable.contains(textId) ? 1 : 0;
}

void RelativeNewsRequestModule::requestForRelativeNewsTree()
{
    // The tree uses NewsTree as its instance, which lets failToReceiveStuffData recognise a tree
    // failure.
    const long instance = QuoteInstanceIds::NewsTree;
    m_service->writeTextData(QStringLiteral("id=%1&instance=%2&lastmodify=0")
                                 .arg(QString::number(NewsTreeRequestId), QString::number(instance)),
                             WriteTimeout, this, instance);
}

void RelativeNewsRequestModule::requestForRelativeNewsWithTextID(int position)
{
    const QList<long> textIds = textIdsOfMarket(m_market);
    // An out-of-range position sends nothing, e.g. position 1 for "UIFF" or any position for an
    // empty market.
    if (position < 0 || position >= textIds.size())
        return;
    const long textId = textIds[position];
    // The Hong Kong second column goes to the HTTP feed instead of the quote server.
    if (position == 1 && textId == HongKongFeedTextId) {
        requestForRelativeNewsForHK();
        return;
    }
    // The quote server reads these unescaped.
    if (!QVTools::isSafeRequestValue(m_stockCode) || !QVTools::isSafeRequestValue(m_market))
        return;
    // The text id is both the instance and textid, so a failure's instance id maps to its table.
    const QString id = QString::number(textId);
    m_service->writeTextData(QStringLiteral("id=%1&instance=%2&textid=%3&LastTextTime=0&summary=1&code=%4&market=%5")
                                 .arg(QString::number(NewsColumnRequestId), id, id, m_stockCode, m_market),
                             WriteTimeout, this, textId);
}

void RelativeNewsRequestModule::requestForRelativeNewsForHK()
{
    // The feed address is the news host followed by the fixed feed path.
    const QUrl url(m_endpoints->newsHost() + QLatin1StringView(HongKongFeedPath));
    m_http->get(
        url, &m_feedContext,
        [this](const QByteArray& body) {
            // The feed body is transcoded and parsed; an empty result reports nothing. The failure
            // handler does nothing, so a failed feed leaves its table as it is.
            const QList<NewsItem> items = HongKongNewsFeed::parse(HongKongNewsFeed::transcode(body));
            if (RelativeNewsDispatchData* delegate = newsDelegate(); delegate && !items.isEmpty())
                delegate->receiveRelativeNewsData(items, tableFlagOfTextId(HongKongFeedTextId));
        },
        [](const HttpFailure&) {});
}

void RelativeNewsRequestModule::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    // The model's type decides the path; any other model type is ignored.
    if (const auto* tree = dynamic_cast<const PCXMLDataModel*>(model.get())) {
        const QList<NewsTreeItem> items = NewsTreeItem::listFromTree(tree->xmlData());
        // The tree is passed on even when empty.
        if (RelativeNewsDispatchData* delegate = newsDelegate())
            delegate->receiveRelativeNewsTreeData(items);
    } else if (const auto* column = dynamic_cast<const PCTXTDataModel*>(model.get())) {
        receiveNewsColumn(column->txtData());
    }
}

void RelativeNewsRequestModule::receiveNewsColumn(const QByteArray& body)
{
    const NewsColumnReply reply = NewsColumnReply::parse(body);
    // A late reply for the stock shown before must not replace this stock's news. A reply names
    // at most the code's first 6 characters.
    if (reply.items.isEmpty() || (!reply.stockCode.isEmpty() && reply.stockCode != m_stockCode.left(6)))
        return;
    if (RelativeNewsDispatchData* delegate = newsDelegate())
        delegate->receiveRelativeNewsData(reply.items, tableFlagOfTextId(long(reply.infoId)));
}

void RelativeNewsRequestModule::failToReceiveStuffData(long instanceId)
{
    // A failed tree leaves both tables as they are.
    RelativeNewsDispatchData* delegate = newsDelegate();
    // A column failure clears the table of its instance id; a tree failure is not reported.
    if (instanceId != QuoteInstanceIds::NewsTree && delegate)
        delegate->failedOrNoData(tableFlagOfTextId(instanceId));
}
