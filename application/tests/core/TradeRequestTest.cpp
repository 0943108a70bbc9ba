/*
 * Checks how a TradeRequest fills its packet. When it is built, it takes the active account's
 * identifiers and the first market whose currency is the account's default. Parameters are written
 * as text fields. The request type is kept both as text and in the packet head. The requester is
 * held through a link that empties once the requester is destroyed. The helpers build an account
 * list inside a TradeAccountFixture, read fields back from the packet, and supply a requester that
 * ignores replies.
 */
#include "Trade/TradeRequest.h"

#include "Trade/MarketModel.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeResponceDispatch.h"
#include "Trade/UserManager.h"

#include "trade_client/CTradeRequest.h"

#include "QStringPrinting.h"
#include "TradeAccountFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a market with the given code and currency, so an account can list its markets in a chosen
// order and currency mix.
std::shared_ptr<MarketModel> requestMarket(const char* code, const char* currency)
{
    auto market = std::make_shared<MarketModel>();
    market->setStrMarketCode(QString::fromLatin1(code));
    market->setStrHblx(QString::fromLatin1(currency));
    return market;
}

// A local account list whose active account trades in Hong Kong dollars ("2") first and in
// renminbi ("0"), its default currency, on the Shanghai ("1") and Shenzhen ("2") markets.
struct ActiveAccount
{
    ActiveAccount()
    {
        UserInfoModel& info = account->getUserInfo();
        info.setStrZjzh(QStringLiteral("880001"));
        info.setStrLoginAccount(QStringLiteral("12345678"));
        info.setStrUniqueQsid(QStringLiteral("9188"));
        info.setStrDefHblx(QStringLiteral("0"));
        info.addMarket(requestMarket("5", "2"));
        info.addMarket(requestMarket("1", "0"));
        info.addMarket(requestMarket("2", "0"));
        users.setActiveUser(account);
    }

    TradeAccountFixture accounts;
    // Members initialise in declaration order, so newAccount and the users reference both run on
    // an already built fixture.
    std::shared_ptr<RecordingUserModel> account = accounts.newAccount();
    UserManager& users = accounts.users;
};

CTradeRequestData& packetOf(TradeRequest& request)
{
    return *request.getTradeRequestPacket()->GetTradePacket();
}

std::string fieldOf(TradeRequest& request, const char* key)
{
    const char* value = packetOf(request).GetValueRef(key);
    return value ? value : "<none>";
}

// Serves only as a concrete TradeResponceDispatch to hand to setDelegate; it discards every reply.
class SilentRequester : public TradeResponceDispatch
{
public:
    int OnTradeRsponceNotify(CTradeResponse*) override { return 0; }
};

} // namespace

TEST(TradeRequest, CarriesTheActiveAccountAndItsFirstMarketOfTheDefaultCurrency)
{
    ActiveAccount active;
    TradeRequest request(&active.users);

    EXPECT_EQ(fieldOf(request, "zjzh"), "880001");
    EXPECT_EQ(fieldOf(request, "dlzh"), "12345678");
    EXPECT_EQ(fieldOf(request, "unique_id"), "9188");
    // With default currency "0", market "5" (currency "2") is skipped and "1" is the first match,
    // so "2" is never reached.
    EXPECT_EQ(fieldOf(request, "scdm"), "1");
    // "mkcode" lives in the request head only.
    EXPECT_EQ(packetOf(request).GetHead().market, '1');
    // No request type has been set yet, so the text is null rather than empty.
    EXPECT_TRUE(request.getReqTypeString().isNull());
}

TEST(TradeRequest, LeavesOutWhatTheAccountDoesNotHave)
{
    // With no active user, none of the account fields are written at all.
    UserManager noAccount;
    TradeRequest anonymous(&noAccount);
    for (const char* key : {"zjzh", "dlzh", "unique_id", "scdm"})
        EXPECT_EQ(fieldOf(anonymous, key), "<none>") << key;

    ActiveAccount active;
    // No market carries currency "1", so the market field is left out and the head market stays 0.
    active.account->getUserInfo().setStrDefHblx(QStringLiteral("1"));
    TradeRequest withoutDefaultMarkets(&active.users);
    EXPECT_EQ(fieldOf(withoutDefaultMarkets, "zjzh"), "880001");
    EXPECT_EQ(fieldOf(withoutDefaultMarkets, "scdm"), "<none>");
    EXPECT_EQ(packetOf(withoutDefaultMarkets).GetHead().market, 0);
}

TEST(TradeRequest, KeepsTheRequestTypeOfTheExactKeyOnly)
{
    UserManager users;
    TradeRequest request(&users);

    // Setting the type as a number writes "1537" both as the text and into the head's requestType.
    request.setRequestParamInteger("req_type", TradeReqType::Holdings);
    EXPECT_EQ(request.getReqTypeString(), QStringLiteral("1537"));
    EXPECT_EQ(packetOf(request).GetHead().requestType, 1537);

    request.setRequestParamStr("req_type", "1538");
    EXPECT_EQ(request.strReqType(), QStringLiteral("1538"));

    // Keys that merely start with "req_type" are ordinary fields and leave the request type alone.
    request.setRequestParamInteger("req_type2", 5);
    request.setRequestParamStr("req_type_x", "6");
    EXPECT_EQ(request.strReqType(), QStringLiteral("1538"));

    // The text keeps the whole number; the field its low 32 bits.
    request.setRequestParamInteger("req_type", 0x100000601LL);
    EXPECT_EQ(request.strReqType(), QStringLiteral("4294968833"));
    EXPECT_EQ(packetOf(request).GetHead().requestType, 0x601);
}

TEST(TradeRequest, ANullValueChangesNothing)
{
    UserManager users;
    TradeRequest request(&users);
    request.setRequestParamStr("req_type", "1025");
    request.setRequestParamStr("cmd", "cx_xginfo");

    // A null value or a null key leaves every earlier value as it was.
    request.setRequestParamStr("req_type", nullptr);
    request.setRequestParamStr("cmd", nullptr);
    request.setRequestParamStr(nullptr, "x");

    EXPECT_EQ(request.strReqType(), QStringLiteral("1025"));
    EXPECT_EQ(fieldOf(request, "cmd"), "cx_xginfo");
}

TEST(TradeRequest, SetsATextAsItsGb18030BytesAndAnEmptyTextAsEmpty)
{
    UserManager users;
    TradeRequest request(&users);
    request.setRequestParamStr("gpmc", QStringLiteral("平安银行"));
    request.setRequestParamStr("req_type", QStringLiteral("1538"));
    request.setRequestParamStr("null", QString());
    // Both a null QString and the text "NULL" end up as empty fields rather than missing ones.
    request.setRequestParamStr("nil", QStringLiteral("NULL"));
    request.setRequestParamStr(nullptr, QStringLiteral("x"));

    EXPECT_EQ(fieldOf(request, "gpmc"), "\xC6\xBD\xB0\xB2\xD2\xF8\xD0\xD0");
    EXPECT_EQ(request.strReqType(), QStringLiteral("1538"));
    EXPECT_EQ(fieldOf(request, "null"), "");
    EXPECT_EQ(fieldOf(request, "nil"), "");
}

TEST(TradeRequest, SetsDecimalsAsAsked)
{
    UserManager users;
    TradeRequest request(&users);
    // Three decimals round 12.3456 to 12.346; a negative precision gives six decimals, so 1.5
    // becomes "1.500000".
    request.setRequestParamDouble("wtjg", 12.3456, 3);
    request.setRequestParamDouble("jg", 1.5, -1);
    EXPECT_EQ(fieldOf(request, "wtjg"), "12.346");
    EXPECT_EQ(fieldOf(request, "jg"), "1.500000");
}

TEST(TradeRequest, HoldsItsRequesterWeakly)
{
    UserManager users;
    TradeRequest request(&users);
    EXPECT_EQ(request.delegate(), nullptr);

    auto requester = std::make_unique<SilentRequester>();
    request.setDelegate(requester.get());
    request.setNsInsid(100007);
    request.setBNeedPush(true);
    EXPECT_EQ(request.delegate(), requester.get());

    // Destroying the requester empties the weak link, while the instance id and push flag stay
    // set.
    requester.reset();
    EXPECT_EQ(request.delegate(), nullptr);
    EXPECT_TRUE(request.delegateLink().expired());
    EXPECT_EQ(request.nsInsid(), 100007);
    EXPECT_TRUE(request.bNeedPush());
}
