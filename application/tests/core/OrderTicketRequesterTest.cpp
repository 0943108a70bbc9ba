/*
 * Tests OrderTicketRequester from two sides: against a fake broker, where the Ticket fixture logs
 * in, sends stock queries and orders, and compares the fields the broker parsed and the replies
 * read back through the receiver; and against a scripted session, where RecordedTicket lists each
 * request's keys in the order they were sent. The Rules fixture gives the ticket a configuration
 * of its own and no account, for the lock settings, amount tips and locked amounts kept there. The
 * static helpers (input checks, lock captions, default price, text splitting) are driven from
 * tables of cases, each printing its label or inputs on failure.
 */
#include "Trade/OrderTicketRequester.h"

#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"
#include "Trade/configmanager.h"

#include "BrokerSessionFixture.h"
#include "QStringPrinting.h"
#include "RecordingTradeRequester.h"
#include "RecordingUserModel.h"
#include "TradeEngineHome.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using Fields = std::map<std::string, std::string>;

// Fixed instance id the ticket stamps on what it sends; the key-order tests compare each request's
// instanceId to it.
constexpr qint64 TicketId = 4711;

// The ticket on the demo account, logged in at the fake broker; the replies it reads as they
// reach its receiver.
struct Ticket
{
    Ticket()
    {
        // Every Ticket test needs a logged-in demo account; a failed login is reported, but
        // construction still goes on.
        EXPECT_TRUE(broker.logIn(TradeAccountFixture::realAccount()));
        // The login phases reached the account: it takes its details from them a moment later.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return broker.account->isUserLogin(); }));
        // Each reply is read as soon as it arrives and stored under the mutex that readsSoFar also
        // takes, since the test polls the list while replies keep coming in.
        receiver.onReply = [this](CTradeResponse& response) {
            const std::lock_guard lock(mutex);
            reads.push_back(OrderTicketRequester::read(response));
        };
    }

    // The fields of the broker's next packet of the type, as the broker read them.
    Fields nextPacket(int type)
    {
        // Scans everything the fake broker has received for the first listed packet of this type
        // numbered at or past seen.
        const auto find = [&]() -> std::optional<testsupport::BrokerPacket> {
            for (const testsupport::BrokerPacket& packet : broker.server.Packets()) {
                if (packet.type == type && packet.number >= seen)
                    return packet;
            }
            return std::nullopt;
        };
        // Polls until a matching packet shows up; on timeout an empty map comes back, which the
        // repeated-price test uses to show that no further query went out.
        if (!testsupport::WaitUntil([&] { return find().has_value(); }))
            return {};
        // Scans again for the packet, since the wait only yields a yes or a no.
        const testsupport::BrokerPacket packet = *find();
        // Moving seen past the match makes the next call return a later packet, so calls walk the
        // broker's packets in order; because the numbers are shared across types, packets of any
        // type numbered below the match can no longer be returned.
        seen = packet.number + 1;
        return packet.request;
    }

    // The account's identity as every request carries it.
    Fields identity() const
    {
        // The value from lockUserInfo stays in scope while the details are read and copied.
        const auto details = broker.account->lockUserInfo();
        const UserInfoModel& info = broker.account->getUserInfo();
        // These are the fund account, login account and broker id that the broker should see on
        // each query and order.
        return {{TradeFieldKey::FundAccount, info.strZjzh().toStdString()},
                {TradeFieldKey::LoginAccount, info.strLoginAccount().toStdString()},
                {TradeFieldKey::BrokerId, info.strUniqueQsid().toStdString()}};
    }

    // The holder account for the stock's market: the code maps to a set code (0 is
    // getSetCodeByStockCode's second argument), and the set code maps to the holder account an
    // order is expected to carry.
    QString holder(const QString& code) const
    {
        const auto details = broker.account->lockUserInfo();
        const UserInfoModel& info = broker.account->getUserInfo();
        return info.getGdzhBySetCode(info.getSetCodeByStockCode(code, 0));
    }

    // Copies the replies under the mutex, so the caller can inspect them while the receiver keeps
    // appending.
    std::vector<OrderTicketRequester::Reply> readsSoFar()
    {
        const std::lock_guard lock(mutex);
        return reads;
    }
    // The next reply read of the kind given.
    std::optional<OrderTicketRequester::Reply> nextRead(std::size_t& index)
    {
        // index counts the replies already consumed; waiting for more than index entries and then
        // advancing it makes successive calls return each reply once and in arrival order, or
        // nullopt when none comes in time.
        if (!testsupport::WaitUntil([&] { return readsSoFar().size() > index; }))
            return std::nullopt;
        return readsSoFar().at(index++);
    }

    // Members are built in declaration order, so the logged-in broker and the receiver exist
    // before ticket takes their addresses.
    BrokerSessionFixture broker;
    RecordingTradeRequester receiver;
    // The ticket sends through the broker's users and config and hands replies to receiver; the
    // lambda supplies TicketId as its instance id.
    OrderTicketRequester ticket{{&receiver, [] { return TicketId; }}, {&broker.accounts.users, broker.accounts.config}};
    std::mutex mutex;
    std::vector<OrderTicketRequester::Reply> reads;
    // Lowest packet number nextPacket may still return.
    std::size_t seen = 0;
};

// The ticket's rules on a trade configuration of their own (a broker level with the [system]
// lines given) and an account list without an account.
struct Rules
{
    explicit Rules(const QByteArray& systemLines = QByteArray())
    {
        // The given lines are appended under a [system] header in qovan.ini, the section the lock
        // keys are later read back from.
        EXPECT_TRUE(home.writeBrokerFile(u"qovan.ini"_s, "[system]\n" + systemLines));
    }

    TradeEngineHome home{u"TicketRules"_s};
    // The configuration reads only the test home's public module; the other three slots are null.
    const configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
    TradeAccountFixture accounts;
    // No receiver and no id function: the Rules tests call only methods that send nothing.
    OrderTicketRequester ticket{{nullptr, {}}, {&accounts.users, &config}};
};

// The ticket on the demo account, logged in on a scripted session that records what is sent.
struct RecordedTicket
{
    TradeAccountFixture accounts;
    // logIn returns the recording account, whose sentRequests list is what sent() filters.
    std::shared_ptr<RecordingUserModel> account = accounts.logIn(TradeAccountFixture::realAccount());
    RecordingTradeRequester receiver;
    OrderTicketRequester ticket{{&receiver, [] { return TicketId; }}, {&accounts.users, accounts.config}};

    // Keeps only the requests of one req_type that went out through this ticket's receiver, in the
    // order sentRequests lists them.
    std::vector<RecordingUserModel::SentRequest> sent(const QString& type) const
    {
        std::vector<RecordingUserModel::SentRequest> byTicket;
        for (const auto& request : account->sentRequests()) {
            if (request.sentBy(receiver) && request.value(u"req_type"_s) == type)
                byTicket.push_back(request);
        }
        return byTicket;
    }
};

// A request's fields but the account's identity and default market, which come first.
QList<QPair<QString, QString>> ownFields(const RecordingUserModel::SentRequest& request)
{
    // These keys come from the account rather than from the ticket; dropping them leaves what the
    // ticket added, in its order.
    const QStringList accountKeys{u"zjzh"_s, u"dlzh"_s, u"unique_id"_s, u"scdm"_s, u"mkcode"_s};
    QList<QPair<QString, QString>> own;
    for (const auto& field : request.fields) {
        if (!accountKeys.contains(field.first))
            own.append(field);
    }
    return own;
}

// A one-row reply table of the captions and texts given.
std::string replyTable(const std::vector<std::pair<std::string, QString>>& row)
{
    std::vector<testsupport::Hd10Column> columns;
    testsupport::Hd10Row cells;
    // Column ids count up from 1 in row order, so each caption gets an id of its own.
    unsigned short id = 1;
    for (const auto& [caption, text] : row) {
        columns.push_back({static_cast<unsigned short>(0x2000 | id++), 0, 24, caption});
        // Each cell is its text converted by NSString2CString, in the same position as its column.
        cells.push_back(tools::NSString2CString(text).toStdString());
    }
    // A single row, so the parsed table has one line whose cells match the columns one for one.
    return testsupport::buildHd10(columns, {cells});
}

// Only the keys in expected are checked; extra keys in the packet pass.
void expectFields(const Fields& packet, const Fields& expected, const char* label)
{
    for (const auto& [key, value] : expected) {
        const auto found = packet.find(key);
        // An ASSERT inside a void helper ends only this call, so a missing key skips the remaining
        // keys of this check while the test goes on.
        ASSERT_NE(found, packet.end()) << label << ": no " << key;
        EXPECT_EQ(found->second, value) << label << ": " << key;
    }
}

} // namespace

TEST(OrderTicketRequester, AStockQueryCarriesItsCodePriceSideAndMarketAndItsReplyReadsIntoTexts)
{
    Ticket t;
    // The buying case with no price sends inputcode 1 and amount 5. The selling case with price
    // 7.19 sends the price as 7.190 and as typed, amount 6, and market 11 as the one-character
    // scdm value shown.
    const struct
    {
        const char* label;
        std::optional<QString> price;
        bool buying;
        std::optional<QString> market;
        Fields fields;
    } cases[] = {
        {"the default price, buying", std::nullopt, true, std::nullopt,
         {{"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}}},
        {"a price, selling, a picked market", u"7.19"_s, false, u"11"_s,
         {{"stockcode", "600000"}, {"price", "7.190"}, {"wtjg", "7.19"}, {"amount", "6"}, {"scdm", "\x11"}}},
    };
    // read counts the replies consumed across both cases, so the second case checks the second
    // reply.
    std::size_t read = 0;
    for (const auto& c : cases) {
        EXPECT_TRUE(t.ticket.queryStock(u"600000"_s, c.price, c.buying, c.market)) << c.label;
        const Fields packet = t.nextPacket(TradeReqType::StockQuery);
        expectFields(packet, c.fields, c.label);
        expectFields(packet, t.identity(), c.label);
        // inputcode appears only when no price is given.
        EXPECT_EQ(packet.count("inputcode"), c.price ? 0u : 1u) << c.label;
        // lastQuery keeps the code and the price exactly as passed, nullopt included.
        EXPECT_EQ(t.ticket.lastQuery(), (OrderTicketRequester::StockQuery{u"600000"_s, c.price})) << c.label;

        const std::optional<OrderTicketRequester::Reply> reply = t.nextRead(read);
        ASSERT_TRUE(reply) << c.label;
        EXPECT_EQ(reply->kind, OrderTicketRequester::Reply::StockInformation) << c.label;
        EXPECT_EQ(reply->fundAccount.toStdString(), t.identity().at(TradeFieldKey::FundAccount)) << c.label;
        // The reply echoes its query's price, or empty text for the default-price query.
        EXPECT_EQ(reply->requestPrice, c.price.value_or(QString())) << c.label;
    }
    ASSERT_FALSE(t.receiver.replies().empty());
    // front() is the first reply, the answer to the buying query, which is why the can-buy figure
    // is expected in it.
    const OrderTicketRequester::StockReply stock = t.ticket.readStock(*t.receiver.replies().front());
    EXPECT_EQ(stock.code, u"600000"_s);
    EXPECT_FALSE(stock.name.isEmpty());
    EXPECT_FALSE(stock.market.isEmpty());
    EXPECT_FALSE(stock.upLimit.isEmpty());
    EXPECT_FALSE(stock.serverFigure.isEmpty()) << "a buy's query brings the can-buy figure";
    // The stock's own code and market must be among the account's markets.
    EXPECT_TRUE(t.ticket.hasAccountMarket(stock.code, stock.market));
}

TEST(OrderTicketRequester, ARepeatedPriceIsNotAskedAgainButTheDefaultPriceAlwaysIs)
{
    Ticket t;
    EXPECT_TRUE(t.ticket.queryStock(u"600000"_s, u"7.19"_s, true, std::nullopt));
    // The same code and price as the query before returns false and sends nothing.
    EXPECT_FALSE(t.ticket.queryStock(u"600000"_s, u"7.19"_s, true, std::nullopt));
    // With no price, the query goes out even when it repeats the one before.
    EXPECT_TRUE(t.ticket.queryStock(u"600000"_s, std::nullopt, true, std::nullopt));
    EXPECT_TRUE(t.ticket.queryStock(u"600000"_s, std::nullopt, true, std::nullopt));
    // Three packets went out: first the priced one, without inputcode, then the two default-price
    // ones.
    EXPECT_FALSE(t.nextPacket(TradeReqType::StockQuery).count("inputcode"));
    for (int sent = 0; sent < 2; ++sent)
        EXPECT_EQ(t.nextPacket(TradeReqType::StockQuery).at("inputcode"), "1");
    // The empty map is nextPacket's timeout result, so no fourth query reached the broker.
    EXPECT_TRUE(t.nextPacket(TradeReqType::StockQuery).empty()) << "the repeated price went out";
}

TEST(OrderTicketRequester, AnOrderCarriesEveryFieldOfTheTicketAndTheBrokersAnswerReadsBack)
{
    Ticket t;
    // The holder account expected on every order, looked up before any order is made.
    const QString holder = t.holder(u"600000"_s);
    ASSERT_FALSE(holder.isEmpty());
    OrderTicketRequester::StockReply prompted;
    // A stock reply whose extension carries prompt_flag 7; taking it into the ticket is what makes
    // the third order carry that flag.
    prompted.extension.extendData = tools::KeyValues{{u"prompt_flag"_s, u"7"_s}};
    // Each case lists the keys the order must carry and those it must not: confirm and flag appear
    // only when sendOrder gets a flag, and prompt_flag only after takeStock of the prompted stock.
    const struct
    {
        const char* label;
        bool buying;
        std::optional<QString> flag;
        bool prompt;
        int type;
        Fields fields;
        std::vector<std::string> absent;
    } cases[] = {
        {"a buy", true, std::nullopt, false, TradeReqType::BuyOrder, {{"interact", "1"}}, {"confirm", "flag", "prompt_flag"}},
        {"a sale confirmed with the broker's flag", false, u"F9"_s, false, TradeReqType::SellOrder,
         {{"interact", "1"}, {"confirm", "1"}, {"flag", "F9"}}, {"prompt_flag"}},
        {"a buy of a prompted stock", true, std::nullopt, true, TradeReqType::BuyOrder,
         {{"interact", "1"}, {"prompt_flag", "7"}}, {"confirm", "flag"}},
    };
    std::size_t read = 0;
    for (const auto& c : cases) {
        // Only the last case takes the prompted stock, so the earlier orders go out without it.
        if (c.prompt)
            t.ticket.takeStock(prompted, u"7.19"_s, {});
        // prepareOrder builds the order that order() returns; its set code, holder and request
        // type are checked before it is sent.
        t.ticket.prepareOrder(u"600000"_s, u"7.19"_s, u"100"_s, 0, c.buying);
        const QString setCode = t.ticket.order().strSetCode();
        EXPECT_FALSE(setCode.isEmpty()) << c.label;
        EXPECT_EQ(t.ticket.order().strGdzh(), holder) << c.label;
        EXPECT_EQ(t.ticket.order().nReqType(), c.type) << c.label;

        // Passing a flag marks the order as confirmed; nullopt leaves confirm and flag out.
        t.ticket.sendOrder(c.flag);

        const Fields packet = t.nextPacket(c.type);
        Fields expected = c.fields;
        // The head carries the price as a number of three decimals, the line as typed.
        expected.insert({{"stockcode", "600000"}, {"zqdm", "600000"}, {"price", "7.190"}, {"wtjg", "7.19"},
                         {"amount", "100"}, {"wtsl", "100"}, {"gdzh", holder.toStdString()},
                         {"mkcode", setCode.toStdString()}, {"scdm", setCode.toStdString()}});
        expectFields(packet, expected, c.label);
        expectFields(packet, t.identity(), c.label);
        for (const std::string& key : c.absent)
            EXPECT_EQ(packet.count(key), 0u) << c.label << ": " << key;

        const std::optional<OrderTicketRequester::Reply> reply = t.nextRead(read);
        ASSERT_TRUE(reply) << c.label;
        EXPECT_EQ(reply->type, c.type) << c.label;
        EXPECT_TRUE(reply->isOrder) << c.label;
        if (reply->kind == OrderTicketRequester::Reply::Failure) {
            // The demo ledger may refuse a sale it holds too little for: the refusal names the order.
            EXPECT_FALSE(reply->message.isEmpty()) << c.label;
            EXPECT_EQ(reply->failedOrder.strCode(), u"600000"_s) << c.label;
            EXPECT_EQ(reply->failedOrder.strAmount(), u"100"_s) << c.label;
            EXPECT_EQ(reply->failedOrder.strPrice(), u"7.19"_s) << c.label;
        } else {
            // Otherwise the answer must be an acceptance with a non-empty contract.
            EXPECT_EQ(reply->kind, OrderTicketRequester::Reply::OrderAccepted) << c.label;
            EXPECT_FALSE(reply->contract.isEmpty()) << c.label;
        }
    }
}

TEST(OrderTicketRequester, WithoutAnActiveAccountNothingIsSentButTheQueryIsRemembered)
{
    TradeAccountFixture accounts;
    RecordingTradeRequester receiver;
    // An account list with no one logged in.
    OrderTicketRequester ticket({&receiver, [] { return TicketId; }}, {&accounts.users, accounts.config});
    // queryStock still returns true and keeps the price as lastQuery, although no account can send
    // it.
    EXPECT_TRUE(ticket.queryStock(u"600000"_s, u"7.19"_s, true, std::nullopt));
    EXPECT_EQ(ticket.lastQuery().price, u"7.19"_s);
    ticket.prepareOrder(u"600000"_s, u"7.19"_s, u"100"_s, 0, true);
    // With no active account, no set code can be picked.
    EXPECT_EQ(ticket.order().strSetCode(), QString());
    // orderMoney gives its placeholder text when there is no account to work from.
    EXPECT_EQ(ticket.orderMoney(u"7.19"_s, u"100"_s, true), u"- -"_s);
    ticket.sendOrder(std::nullopt);
    // Neither the query nor the order reached the receiver.
    EXPECT_EQ(receiver.count(), 0u);
}

TEST(OrderTicketRequester, TheOrderChecksNameTheFirstInputThatFails)
{
    using Fault = OrderTicketRequester::InputFault;
    // check stops at the first bad input, in the order code, price, amount, so the 60000 case with
    // empty price and amount still reports Code. A code must be six digits. A price must be a
    // positive plain decimal, so .5 passes but zero, negative and exponent forms such as 1e3 fail.
    // An amount must be a positive whole number in range, so 150.5, 0, -100 and twenty nines fail.
    const struct
    {
        QString code;
        QString price;
        QString amount;
        Fault fault;
    } cases[] = {
        {u"600000"_s, u"7.19"_s, u"300"_s, Fault::None},
        {u"600000"_s, u".5"_s, u"1"_s, Fault::None},
        {u"60000"_s, u"7.19"_s, u"300"_s, Fault::Code},
        {u"60000a"_s, u"7.19"_s, u"300"_s, Fault::Code},
        {u"60000"_s, u""_s, u""_s, Fault::Code},
        {u"600000"_s, u""_s, u"300"_s, Fault::Price},
        {u"600000"_s, u"0.00"_s, u"300"_s, Fault::Price},
        {u"600000"_s, u"-1"_s, u"300"_s, Fault::Price},
        {u"600000"_s, u"1e3"_s, u"300"_s, Fault::Price},
        {u"600000"_s, u"1e39"_s, u"300"_s, Fault::Price},
        {u"600000"_s, u"7.19"_s, u""_s, Fault::Amount},
        {u"600000"_s, u"7.19"_s, u"150.5"_s, Fault::Amount},
        {u"600000"_s, u"7.19"_s, u"-100"_s, Fault::Amount},
        {u"600000"_s, u"7.19"_s, u"0"_s, Fault::Amount},
        {u"600000"_s, u"7.19"_s, u"99999999999999999999"_s, Fault::Amount},
    };
    for (const auto& c : cases) {
        weituoParam order;
        order.setStrCode(c.code);
        order.setStrPrice(c.price);
        order.setStrAmount(c.amount);
        // The failure message lists the case's three inputs.
        EXPECT_EQ(OrderTicketRequester::check(order), c.fault) << (c.code + u' ' + c.price + u' ' + c.amount).toStdString();
    }
}

TEST(OrderTicketRequester, LocksKeepTheirSideInTheConfigurationUntilAnAccountChange)
{
    Rules rules;
    // The lock setters and clearLocks are const methods; their effect shows in the configuration.
    const OrderTicketRequester& ticket = rules.ticket;
    // Each side keeps its own lock: setting the buy price lock leaves the sell price lock at 0.
    ticket.setPriceLock(true, 2);
    ticket.setAmountLock(false, 3);
    EXPECT_EQ(ticket.priceLock(true), 2);
    EXPECT_EQ(ticket.priceLock(false), 0);
    EXPECT_EQ(ticket.amountLock(true), 0);
    EXPECT_EQ(ticket.amountLock(false), 3);
    // 99 is the default a missing key would return, so reading 2 shows the value was written; the
    // key names differ in letter case by side and kind.
    EXPECT_EQ(rules.config.GetConfigValue(u"system"_s, u"WT_BUY_LOCKPRICE"_s, 99u), 2u);
    EXPECT_EQ(rules.config.GetConfigValue(u"system"_s, u"WT_Sell_LOCKAMOUNT"_s, 99u), 3u);

    // clearLocks writes 0 to all four keys, since the reads below with default 99 return 0.
    ticket.clearLocks();

    for (const char* key : {"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"})
        EXPECT_EQ(rules.config.GetConfigValue(u"system"_s, QString::fromLatin1(key), 99u), 0u) << key;
}

TEST(OrderTicketRequester, APriceLockNamesTheOppositeSidesLevelOrTheLimitPrice)
{
    // Index 0 has no caption; 1 to 5 name that level on the opposite side (mcjw when buying, mrjw
    // when selling); 6 names the up limit when buying and the down limit when selling.
    const struct
    {
        qint64 index;
        bool buying;
        const char* caption;
    } cases[] = {
        {0, true, ""},
        {0, false, ""},
        {1, true, "mcjw1"},
        {3, true, "mcjw3"},
        {3, false, "mrjw3"},
        {5, false, "mrjw5"},
        {6, true, "st_up_limit"},
        {6, false, "st_down_limit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrderTicketRequester::lockPriceCaption(c.index, c.buying), QString::fromLatin1(c.caption))
            << c.index << (c.buying ? " buying" : " selling");
    }
}

TEST(OrderTicketRequester, ALockedAmountIsTheLocksShareOfTheFigureInWholeLots)
{
    // Each case gives the buy amount lock, the can-buy figure and the expected amount, with 350 as
    // the current amount. Lock 2 takes half of 1250, 625, cut to whole lots of 100, giving 600.
    // Lock 6 on 5000 gives about 833, so 800. Lock 4 on 1299.9 gives about 325, so 300. Zero or a
    // non-number yields empty text, a negative figure gives 0, and lock 0 keeps 350.
    const struct
    {
        qint64 lock;
        const char* canBuy;
        const char* amount;
    } cases[] = {
        {2, "1250", "600"},
        {3, "250", "0"},
        {1, "5000", "5000"},
        {6, "5000", "800"},
        {4, "1299.9", "300"},
        {1, "0", ""},
        {5, "0", ""},
        {2, "- -", ""},
        {3, "-250", "0"},
        {0, "1250", "350"},
    };
    Rules rules;
    for (const auto& c : cases) {
        // The same Rules is reused, and each case overwrites the buy amount lock before reading.
        rules.ticket.setAmountLock(true, c.lock);

        EXPECT_EQ(rules.ticket.lockedAmount(QString::fromLatin1(c.canBuy), u"350"_s, true), QString::fromLatin1(c.amount))
            << "lock " << c.lock << ", can buy " << c.canBuy;
    }
    rules.ticket.setAmountLock(true, 3);
    // A third of 1e30 is about 3.3e29, a number of thirty digits, so the text has no exponent.
    EXPECT_EQ(rules.ticket.lockedAmount(u"1e30"_s, QString(), true).size(), 30) << "a huge figure writes as a number";
    // Lock 0 has no share; lock 4 is a quarter.
    EXPECT_DOUBLE_EQ(OrderTicketRequester::lockShare(0), 0);
    EXPECT_DOUBLE_EQ(OrderTicketRequester::lockShare(4), 0.25);
}

TEST(OrderTicketRequester, TheTipCountsLotsOfTheBuyingUnitOrShowsTheFigureAsItIs)
{
    // With a unit of 100, both 5000 and 5099 give 50 whole lots. A unit of 1 or 0 shows the figure
    // as it is, under a shares caption for 600000 and a pieces caption for 110001. A locally
    // estimated figure gets a prefixed caption. Unit -1 against the lowest 64-bit value would
    // overflow, so the highest value is shown instead. Selling shows the figure under its own
    // caption.
    const struct
    {
        const char* label;
        bool buying;
        const char* code;
        const char* buyUnit;
        const char* canBuy;
        bool local;
        const char* tip;
    } cases[] = {
        {"a lot of 100", true, "600000", "100", "5000", false, "可买(手):50"},
        {"a lot of 100, part of a lot", true, "600000", "100", "5099", false, "可买(手):50"},
        {"single shares", true, "600000", "1", "5000", false, "可买(股):5000"},
        {"single pieces", true, "110001", "1", "5000", false, "可买(张):5000"},
        {"no unit", true, "600000", "0", "5000", false, "可买(手):5000"},
        {"estimated here", true, "600000", "100", "5000", true, "参考可买(手):5000"},
        {"estimated here, shares", true, "600000", "1", "300", true, "参考可买(股):300"},
        {"estimated here, pieces", true, "110001", "1", "300", true, "参考可买(张):300"},
        {"the quotient past the 64-bit range", true, "600000", "-1", "-9223372036854775808", false,
         "可买(手):9223372036854775807"},
        {"selling", false, "600000", "100", "5000", false, "可用余额:5000"},
    };
    // The mask puts codes starting with 11 under the pieces caption, which is why 110001 differs
    // from 600000.
    Rules rules("WT_ZhangMask=11*;\n");
    for (const auto& c : cases) {
        // The stock record supplies the code, a type and the buying unit st_mrdw that the figure
        // is divided by.
        const QVariantMap stock{{u"stockcode"_s, QString::fromLatin1(c.code)},
                                {u"st_type"_s, u"11"_s},
                                {u"st_mrdw"_s, QString::fromLatin1(c.buyUnit)}};

        EXPECT_EQ(rules.ticket.amountTip(stock, QString::fromLatin1(c.canBuy), c.local, c.buying),
                  QString::fromUtf8(c.tip))
            << c.label;
    }
    // An empty stock map gives an empty tip.
    EXPECT_EQ(rules.ticket.amountTip({}, u"5000"_s, false, true), QString()) << "no stock";
}

TEST(OrderTicketRequester, TheSecondPieceOfATextIsWhatFollowsTheFirstSeparator)
{
    // The piece runs from just after the first separator up to the next one. With no separator, or
    // nothing after it, the piece is empty. A null separator returns the whole text, while an
    // empty but non-null separator returns empty text.
    const struct
    {
        QString text;
        QString separator;
        QString piece;
    } cases[] = {
        {u"可买(手):50"_s, u":"_s, u"50"_s},
        {u"a:b:c"_s, u":"_s, u"b"_s},
        {u"no separator"_s, u":"_s, u""_s},
        {u"ends:"_s, u":"_s, u""_s},
        {u"whole"_s, QString(), u"whole"_s},
        {QString(), u":"_s, u""_s},
        {u"a:b"_s, u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrderTicketRequester::secondPiece(c.text, c.separator), c.piece) << c.text.toStdString();
}

TEST(OrderTicketRequester, TheDefaultPriceIsTheFirstUsableOfItsCaptions)
{
    // Buying tries mcjw1, then st_price, st_pclose and st_open; selling starts at mrjw1 instead.
    // Empty or zero values are skipped, and when none is usable the opening comes back as written,
    // 0.000 here.
    const struct
    {
        const char* label;
        bool buying;
        std::vector<std::pair<std::string, QString>> row;
        const char* price;
    } cases[] = {
        {"best ask", true, {{"mcjw1", u"7.19"_s}, {"mrjw1", u"7.17"_s}, {"st_price", u"7.18"_s}}, "7.19"},
        {"zero ask: latest", true, {{"mcjw1", u"0.00"_s}, {"st_price", u"7.18"_s}, {"st_pclose", u"7.08"_s}}, "7.18"},
        {"empty ask and latest: close", true, {{"mcjw1", u""_s}, {"st_price", u"0"_s}, {"st_pclose", u"7.08"_s}}, "7.08"},
        {"only the opening", true, {{"st_open", u"7.10"_s}}, "7.10"},
        {"selling: best bid", false, {{"mcjw1", u"7.19"_s}, {"mrjw1", u"7.17"_s}}, "7.17"},
        {"nothing usable: the opening as it is", false, {{"mrjw1", u"0"_s}, {"st_open", u"0.000"_s}}, "0.000"},
    };
    for (const auto& c : cases) {
        const std::string bytes = replyTable(c.row);
        CTradeDataTableNew table;
        // The table is parsed from the built bytes, with a null third argument.
        table.ParseBuffer(bytes.data(), int(bytes.size()), nullptr);
        EXPECT_EQ(OrderTicketRequester::defaultPrice(table, c.buying), QString::fromUtf8(c.price)) << c.label;
    }
}

TEST(OrderTicketRequester, AStockQueryCarriesItsKeysInTheirOrder)
{
    using Fields = QList<QPair<QString, QString>>;
    // Own fields start with req_type 1025 and stockcode. A non-zero price goes out as typed in
    // both price and wtjg, in place of inputcode. An empty or zero price sends neither. Buying
    // asks for amount 5, selling for 6.
    const struct
    {
        const char* label;
        bool selling;
        std::optional<QString> price;
        std::optional<QString> market;
        Fields fields;
        // Expected scdm and mkcode text: only market 11 gives a value, the single character shown,
        // while 0, 160 and 1a send empty text.
        QString marketText = u""_s;
    } cases[] = {
        {"no price", false, std::nullopt, {},
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}}},
        {"a price", false, u"10.50"_s, {},
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"price", "10.50"}, {"wtjg", "10.50"}, {"amount", "5"}}},
        {"an empty price", false, u""_s, {},
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"amount", "5"}}},
        {"a zero price", true, u"0"_s, {},
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"amount", "6"}}},
        {"market 11", false, std::nullopt, u"11"_s,
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}},
         u"\x11"_s},
        {"market 0 would be a NUL", false, std::nullopt, u"0"_s,
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}}},
        {"market 160 is past a byte", false, std::nullopt, u"160"_s,
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}}},
        {"market 1a is no decimal", false, std::nullopt, u"1a"_s,
         {{"req_type", "1025"}, {"stockcode", "600000"}, {"inputcode", "1"}, {"amount", "5"}}},
    };
    for (const auto& c : cases) {
        // A fresh session per case, so sent() sees only this case's query.
        RecordedTicket t;

        t.ticket.queryStock(u"600000"_s, c.price, !c.selling, c.market);

        const auto sent = t.sent(u"1025"_s);
        ASSERT_EQ(sent.size(), 1u) << c.label;
        EXPECT_EQ(ownFields(sent.back()), c.fields) << c.label;
        EXPECT_EQ(sent.back().value(u"scdm"_s), c.marketText) << c.label;
        EXPECT_EQ(sent.back().value(u"mkcode"_s), c.marketText) << c.label;
        // Stock queries go out with needPush set, unlike the orders in the next test.
        EXPECT_TRUE(sent.back().needPush) << c.label;
        EXPECT_EQ(sent.back().instanceId, TicketId) << c.label;
    }
}

TEST(OrderTicketRequester, AnOrderCarriesItsKeysInOrder)
{
    OrderTicketRequester::StockReply prompted;
    prompted.extension.extendData = tools::KeyValues{{u"prompt_flag"_s, u"7"_s}};
    for (const bool withFlag : {false, true}) {
        RecordedTicket t;
        if (withFlag)
            t.ticket.takeStock(prompted, u"7.19"_s, {});
        t.ticket.prepareOrder(u"600000"_s, u"7.19"_s, u"300"_s, 0x10, true);

        t.ticket.sendOrder(std::nullopt);

        // 258 is the req_type this buy order is sent with.
        const auto sent = t.sent(u"258"_s);
        ASSERT_EQ(sent.size(), 1u);
        QStringList keys;
        for (const auto& field : sent.front().fields)
            keys << field.first;
        // The account's identity and default market come first; the market keeps that place.
        for (const QString& accountKey : {u"zjzh"_s, u"dlzh"_s, u"unique_id"_s, u"mkcode"_s, u"scdm"_s})
            keys.removeAll(accountKey);
        // After the account keys, the ticket adds the code, amount and price each under both key
        // spellings, then the holder, req_type and interact, with prompt_flag last when a prompted
        // stock was taken.
        QStringList expected{u"stockcode"_s, u"zqdm"_s, u"amount"_s,   u"wtsl"_s,    u"price"_s,
                             u"wtjg"_s,      u"gdzh"_s, u"req_type"_s, u"interact"_s};
        if (withFlag)
            expected << u"prompt_flag"_s;
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(sent.front().value(u"prompt_flag"_s), withFlag ? u"7"_s : QString());
        // Orders go out without needPush, unlike stock queries.
        EXPECT_FALSE(sent.front().needPush);
        EXPECT_EQ(sent.front().instanceId, TicketId);
    }
}
