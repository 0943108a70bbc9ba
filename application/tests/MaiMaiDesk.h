#pragma once

#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiView.h"

#include "Platform/NotificationCenter.h"
#include "Public/CustomInfo.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/configmanager.h"
#include "Trade/notificationManager.h"
#include "Trade/tools.h"

#include "FakeDataService.h"
#include "FakeEngineSink.h"
#include "FakeNotificationBackend.h"
#include "MainQueueDrain.h"
#include "ScopedTradeSkin.h"
#include "TradeAccountFixture.h"
#include "TradeEngineHome.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The order view on a logged-in real account of TradeAccountFixture (the demo broker: Shanghai A
// shares under code type "10"), with a trade string table of its own; its replies are delivered
// on worker threads as the trade library delivers them.
namespace maimaidesk {

using Values = FakeEngineSink::Values;
// Captions of a stock reply's row and their texts; a null text leaves the caption out.
using Captions = std::vector<std::pair<std::string, QString>>;

inline std::string gb(const QString& text)
{
    return tools::NSString2CString(text).toStdString();
}

// The string table of the tests' own module; the configuration of their [system] lines too.
inline void* textsModule(bool withConfirmation)
{
    TradeEngineHome home(withConfirmation ? QStringLiteral("MaiMaiTexts") : QStringLiteral("MaiMaiTextsBare"));
    QString lines = QStringLiteral("[string]\n"
                                   "MAIMAI_ERROR_FORMAT=%@，请重新输入。\n"
                                   "MAIMAI_CODE=证券代码不正确\n"
                                   "MAIMAI_PRICE=委托价格不正确\n"
                                   "MAIMAI_AMOUNT=委托数量不正确\n"
                                   "MAIRU_PROMPT_FORMAT=买入委托已提交，合同号：%@\n"
                                   "MAICHU_PROMPT_FORMAT=卖出委托已提交，合同号：%@\n");
    if (withConfirmation) {
        lines += QStringLiteral("MAIMAI_CONFRIM_FORMAT=股东账号：%@&return&证券代码：%@&return&%@价格：%@"
                                "&return&%@数量：%@&return&确认%@吗？\n");
    }
    EXPECT_TRUE(home.writeSystemFile(QStringLiteral("bin/trade/resource/string/string.ini"),
                                     tools::NSString2CString(lines)));
    return home.loadModule();
}

inline const configmanager& orderTexts(bool withConfirmation = true)
{
    static const configmanager full({nullptr, nullptr, nullptr, textsModule(true)});
    static const configmanager bare({nullptr, nullptr, nullptr, textsModule(false)});
    return withConfirmation ? full : bare;
}

// The row of a stock reply for 600000, with the captions given replacing, adding or (null)
// removing the standard ones.
inline Captions stockRow(const Captions& changes = {})
{
    Captions row = {{"stockcode", "600000"},     {"stockname", "浦发银行"},  {"st_type", "10"},
                    {"st_xsdw", "100"},          {"st_mrdw", "100"},         {"st_price", "7.18"},
                    {"st_pclose", "7.08"},       {"st_open", "7.10"},        {"st_up_limit", "7.79"},
                    {"st_down_limit", "6.37"},   {"mrjw1", "7.17"},          {"mcjw1", "7.19"},
                    {"mcjw2", "7.20"},           {"st_mfare", "5"},          {"st_afare", "0.0003"},
                    {"st_sfare", "0.001"},       {"canbuy", "3000"}};
    for (const auto& [caption, text] : changes) {
        const auto at =
            std::find_if(row.begin(), row.end(), [&caption = caption](const auto& cell) { return cell.first == caption; });
        if (at == row.end() && !text.isNull())
            row.emplace_back(caption, text);
        else if (at != row.end() && text.isNull())
            row.erase(at);
        else if (at != row.end())
            at->second = text;
    }
    return row;
}

inline std::string stockTable(const Captions& row)
{
    std::vector<testsupport::Hd10Column> columns;
    testsupport::Hd10Row cells;
    unsigned short id = 1;
    for (const auto& [caption, text] : row) {
        columns.push_back({static_cast<unsigned short>(0x2000 | id++), 0, 24, caption});
        cells.push_back(gb(text));
    }
    return testsupport::buildHd10(columns, {cells});
}

// A view that records the stock queries it is asked for, sent or not.
class QueryRecordingView : public JYMaiMaiView
{
public:
    using JYMaiMaiView::JYMaiMaiView;

    void requestWithStockCode(const QString& code, const std::optional<QString>& price) override
    {
        queries.append({code, price});
        JYMaiMaiView::requestWithStockCode(code, price);
    }

    QList<StockQuery> queries;
};

struct Desk
{
    explicit Desk(bool loggedIn = true, bool withConfirmation = true)
        : config(orderTexts(withConfirmation))
        , account(loggedIn ? accounts.logIn(TradeAccountFixture::realAccount()) : accounts.newAccount())
    {
        for (const char* key : {"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"})
            config.SetConfigValue(QStringLiteral("system"), QString::fromLatin1(key), 0u);
        setSystem("WT_NO_Calc", QString());
        setSystem("WT_3Mask", QString());
        view = std::make_unique<QueryRecordingView>(JYMaiMaiView::Collaborators{
            .users = &accounts.users,
            .config = &config,
            .customInfo = &custom,
            .dataService = &data,
            .center = &accounts.center,
            .alerts = &accounts.alerts,
            .timers = &accounts.timers,
            .notifications = &notifications,
            .bridge = &accounts.bridge,
        });
        view->resize(800, JYMaiMaiViewLayout::Height);
        view->show();
        view->didAppear();
    }

    void setSystem(const char* key, const QString& value) const
    {
        config.SetConfigValue(QStringLiteral("system"), QString::fromLatin1(key), value);
    }

    JYTextField& code() const { return *view->outlets().stockCodeTextField; }
    JYTextField& price() const { return *view->outlets().jiaGeTextField; }
    JYTextField& amount() const { return *view->outlets().shuliangTextField; }
    QString tip() const { return view->outlets().tfTipCanBuySell->text(); }

    // Types the code as the user does; the query it starts is left out of the records.
    void enterCode(const QString& text = QStringLiteral("600000"))
    {
        code().clear();
        QTest::keyClicks(&code(), text);
        view->queries.clear();
    }

    // The request fields of the account's session and the query's own price.
    Values asked(const QString& price = QString()) const
    {
        const UserModel::Identity identity = account->identity();
        Values fields{{"zjzh", gb(identity.zjzh)}, {"unique_id", gb(identity.uniqueQsid)}};
        if (!price.isEmpty())
            fields.emplace_back("wtjg", gb(price));
        return fields;
    }

    // A stock reply with its table, its reply keys and the fields of the query it answers.
    static std::unique_ptr<CTradeResponse> stockReply(const Captions& row, const Values& keys, const Values& request)
    {
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(1025, 1, keys);
        FakeEngineSink::attachTable(*reply, stockTable(row));
        return FakeEngineSink::withRequest(*reply, request);
    }

    // Delivered on a worker thread; the GUI thread's queue then runs.
    void deliver(std::unique_ptr<CTradeResponse> response)
    {
        sink.feed(std::move(response));
        EXPECT_TRUE(mainQueueDrained());
    }
    void reply(const Captions& changes = {}, const Values& keys = {}, const QString& price = QString())
    {
        deliver(stockReply(stockRow(changes), keys, asked(price)));
    }

    // The account's cache takes a holdings reply: the code with its available amount.
    void holdings(const QString& code, const QString& available)
    {
        std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(1537, 1);
        FakeEngineSink::attachTable(*reply, testsupport::buildHd10({{0x2000 | 2102, 0, 8}, {0x2000 | 2121, 0, 12}},
                                                                   {{gb(code), gb(available)}}));
        cacheSink.feed(std::move(reply));
        EXPECT_TRUE(mainQueueDrained());
    }

    // The requests of the view of the type, in sending order.
    std::vector<RecordingUserModel::SentRequest> sent(const QString& type) const
    {
        std::vector<RecordingUserModel::SentRequest> byView;
        for (const auto& request : account->sentRequests()) {
            if (request.sentBy(*view) && request.value(QStringLiteral("req_type")) == type)
                byView.push_back(request);
        }
        return byView;
    }

    const AlertRequest* lastAlert() const
    {
        return accounts.alerts.shown().isEmpty() ? nullptr : &accounts.alerts.shown().back().request;
    }

    ScopedTradeSkin skin{JYThemesManage::WhiteSkin};
    const configmanager& config;
    TradeAccountFixture accounts;
    std::shared_ptr<RecordingUserModel> account;
    FakeNotificationBackend desktop;
    notificationManager notifications{&desktop};
    FakeDataService data;
    QTemporaryDir customFolder;
    CustomInfo custom{customFolder.filePath(QStringLiteral("dingzhi.plist"))};
    std::unique_ptr<QueryRecordingView> view;
    FakeEngineSink sink{[this](CQLBaseResponse& response) {
        return view->OnTradeRsponceNotify(static_cast<CTradeResponse*>(&response));
    }};
    FakeEngineSink cacheSink{[this](CQLBaseResponse& response) {
        account->getCacheDataObject().saveSourceData(static_cast<CTradeResponse*>(&response));
        return 0;
    }};
};

} // namespace maimaidesk
