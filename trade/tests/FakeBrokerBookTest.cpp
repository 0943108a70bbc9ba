#include "support/FakeBrokerBook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "TradeSessionTestKit.h"
#include "support/BrokerReplyTables.h"
#include "support/Gb18030Text.h"
#include "trade_client/CTradeDataTable.h"
#include "trade_client/CTradeReplyData.h"

// The book's replies are read back the way the trade library reads them: the reply bytes from
// buildReply, the tables through CTradeDataTable, whole replies through the session's parse.

namespace {

using testsupport::BrokerLedger;
using testsupport::BrokerRequest;
using Book = testsupport::FakeBrokerBook;
using testsupport::TradeReply;

constexpr const char* kQuick = "12345678";
constexpr const char* kKeyPair = "87654321";
// 2026-12-15 10:30:00 in Beijing.
constexpr long long kMorning = 1797301800;
constexpr int kToday = 20261215;

template <class T>
T At(const std::string& bytes, std::size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::string TextAt(const std::string& bytes, std::size_t offset) { return std::string(bytes.c_str() + offset); }

// Table texts stay in the server's GB18030: the tables are read with the default code page.
std::string Gb(const char* utf8) { return testsupport::Gb18030(utf8); }

std::unique_ptr<CTradeDataTable> Table(const std::string& hd10) {
  auto table = std::make_unique<CTradeDataTable>();
  table->ParseBuffer(hd10.data(), static_cast<int>(hd10.size()), nullptr);
  return table;
}

std::string Cell(const CTradeDataTable& table, int row, unsigned int id) {
  return table.GetValue(row, table.GetColumnIndexById(id)).GetString().c_str();
}

double Number(const CTradeDataTable& table, int row, unsigned int id) {
  return table.GetValue(row, table.GetColumnIndexById(id)).GetDouble();
}

// The row whose column id holds the text, or -1.
int RowWith(const CTradeDataTable& table, unsigned int id, const std::string& text) {
  for (int row = 0; row < table.GetRowCount(); ++row)
    if (Cell(table, row, id) == text) return row;
  return -1;
}

// The text and the table of a command reply's data part (data type '4').
std::string CommandText(const TradeReply& reply) {
  const auto size = At<std::int32_t>(reply.dataPart, 0);
  return reply.dataPart.substr(4, static_cast<std::size_t>(size) - 4);
}

std::unique_ptr<CTradeDataTable> CommandTable(const TradeReply& reply) {
  return Table(reply.dataPart.substr(static_cast<std::size_t>(At<std::int32_t>(reply.dataPart, 0))));
}

// What the trade library makes of a reply of the book.
struct Parsed {
  int result = 0;
  CTradeReplyData data;
  std::string Key(const char* key) const {
    const char* value = data.GetValueRef(key);
    return value ? value : "";
  }
  bool Has(const char* key) const { return data.GetValueRef(key) != nullptr; }
  double Cell(const char* caption) const { return data.GetTable().GetValue(0, caption).GetDouble(); }
};

void Parse(const TradeReply& reply, Parsed& parsed) {
  tradekit::SessionKit session;
  const std::string bytes = testsupport::buildReply(reply);
  parsed.result = session->_parse_reply_data(bytes.data(), static_cast<int>(bytes.size()), parsed.data);
}

class FakeBrokerBook : public ::testing::Test {
 protected:
  FakeBrokerBook() { book.SetServerTime(kMorning); }

  TradeReply Ask(unsigned short type, std::map<std::string, std::string> fields = {}, const char* account = kQuick) {
    pushes.clear();
    return book.Answer(BrokerRequest{type, 9, account, std::move(fields)}, pushes);
  }

  TradeReply Order(unsigned short type, const std::string& code, const std::string& price, const std::string& amount,
                   const char* account = kQuick) {
    return Ask(type, {{"zqdm", code}, {"stockcode", code}, {"wtjg", price}, {"price", price}, {"wtsl", amount},
                      {"amount", amount}},
               account);
  }

  const BrokerLedger& Ledger(const char* account = kQuick) { return *book.Ledger(account); }

  Book book = Book::DemoBook();
  std::vector<TradeReply> pushes;
};

}  // namespace

TEST_F(FakeBrokerBook, DemoBookHasTheDemoAndSimulatedBrokersInBothKeyModes) {
  ASSERT_EQ(book.Accounts().size(), 3u);
  const auto* quick = book.FindAccount(kQuick);
  const auto* keyPair = book.FindAccount(kKeyPair);
  const auto* simulated = book.FindAccount("35600001");
  ASSERT_TRUE(quick && keyPair && simulated);
  EXPECT_EQ(quick->broker, Book::DemoBrokerId());
  EXPECT_FALSE(quick->keyPair);
  EXPECT_TRUE(keyPair->keyPair);
  EXPECT_FALSE(keyPair->commPassword.empty());
  EXPECT_EQ(simulated->broker, "356");
  EXPECT_TRUE(simulated->simulated);
  for (const auto& account : book.Accounts()) {
    EXPECT_EQ(account.holders.size(), 2u) << account.account;
    EXPECT_FALSE(account.tradePassword.empty());
  }
  EXPECT_EQ(book.FindAccount("99999999"), nullptr);
}

TEST_F(FakeBrokerBook, HolderTableHasOneRowPerMarketWithTheFundAccount) {
  const auto table = Table(book.HolderTable(kQuick));
  ASSERT_EQ(table->GetRowCount(), 2);
  for (unsigned int id : {2167u, 2168u, 2170u, 2171u, 2172u, 2176u, 2106u, 2908u})
    EXPECT_GE(table->GetColumnIndexById(id), 0) << id;
  const int shanghai = RowWith(*table, 2167, "1");
  ASSERT_GE(shanghai, 0);
  EXPECT_EQ(Cell(*table, shanghai, 2106), "A123456789");
  EXPECT_EQ(Cell(*table, shanghai, 2908), "100012345678");
  EXPECT_EQ(Cell(*table, shanghai, 2171), Gb("上海A股"));
  EXPECT_EQ(Cell(*table, shanghai, 2170), "60*;68*;73*;78*|X*");
  EXPECT_EQ(Number(*table, shanghai, 2168), 6);
  EXPECT_EQ(Number(*table, shanghai, 2176), 1);
  EXPECT_TRUE(book.HolderTable("99999999").empty());
}

TEST_F(FakeBrokerBook, UnknownTypesCommandsAndAccountsGetAnErrorReply) {
  const TradeReply unknownType = Ask(0x777);
  EXPECT_EQ(unknownType.errorCode, -1);
  EXPECT_EQ(unknownType.typeWord, 0x777);
  EXPECT_FALSE(unknownType.errorMessage.empty());
  EXPECT_EQ(TextAt(testsupport::buildReply(unknownType), 146), unknownType.errorMessage);
  EXPECT_EQ(Ask(0x900, {{"cmd", "no_such_command"}}).errorCode, -1);
  EXPECT_EQ(Ask(5, {}, "99999999").errorCode, -4);
}

TEST_F(FakeBrokerBook, HoldingsAreValuedAtTheLatestPrices) {
  const auto table = Table(Ask(1537).dataPart);
  ASSERT_EQ(table->GetRowCount(), 2);
  const int row = RowWith(*table, 2102, "600000");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(*table, row, 2103), Gb("浦发银行"));
  EXPECT_EQ(Cell(*table, row, 2108), Gb("上海A股"));
  EXPECT_EQ(Cell(*table, row, 2106), "A123456789");
  EXPECT_EQ(Number(*table, row, 2117), 1000);
  EXPECT_EQ(Number(*table, row, 2164), 1000);
  EXPECT_EQ(Number(*table, row, 2121), 1000);
  EXPECT_DOUBLE_EQ(Number(*table, row, 2124), 7.181);
  EXPECT_NEAR(Number(*table, row, 2125), 7181.0, 1e-6);
  EXPECT_NEAR(Number(*table, row, 2147), 281.0, 1e-6);
  EXPECT_NEAR(Number(*table, row, 3616), 281.0 / 6900 * 100, 1e-6);
  // Shares bought today are held but not yet available.
  const int bought = RowWith(*table, 2102, "000001");
  EXPECT_EQ(Number(*table, bought, 2117), 500);
  EXPECT_EQ(Number(*table, bought, 2121), 400);
}

TEST_F(FakeBrokerBook, FundsRecordHoldsTheFiguresAndTheMarketValueExtension) {
  const std::string bytes = testsupport::buildReply(Ask(5));
  const double marketValue = 7181.00 + 500 * 10.24;
  EXPECT_NEAR(At<double>(bytes, 174), 100000.00 + marketValue, 1e-6);  // total assets
  EXPECT_DOUBLE_EQ(At<double>(bytes, 182), 100000.00);                  // balance
  EXPECT_DOUBLE_EQ(At<double>(bytes, 190), 3150.00);                    // frozen for the open purchase
  EXPECT_DOUBLE_EQ(At<double>(bytes, 198), 96850.00);                   // withdrawable
  EXPECT_DOUBLE_EQ(At<double>(bytes, 206), 100000.00);                  // cash
  EXPECT_EQ(At<std::uint32_t>(bytes, 214), 0u);                         // yuan
  EXPECT_DOUBLE_EQ(At<double>(bytes, 218), 96850.00);                   // available
  EXPECT_EQ(At<std::uint32_t>(bytes, 317), 0u);
  const std::string trailer = bytes.substr(321);
  EXPECT_EQ(trailer.substr(0, 2), "EX");
  EXPECT_NE(trailer.find("&gpsz=12301.00&"), std::string::npos) << trailer;
}

TEST_F(FakeBrokerBook, StockInformationIsTheWholeFixedRecordWithServerTime) {
  const std::string bytes = testsupport::buildReply(Ask(1025, {{"stockcode", "600000"}, {"amount", "5"}}));
  ASSERT_EQ(bytes.size(), 495u);
  EXPECT_EQ(TextAt(bytes, 163), "600000");
  EXPECT_EQ(bytes.substr(317, 9), testsupport::Gb18030("浦发银行") + std::string(1, '\0'));
  EXPECT_DOUBLE_EQ(At<double>(bytes, 326), 7.181);                      // latest
  EXPECT_DOUBLE_EQ(At<double>(bytes, 170), 7.08);                       // previous close
  EXPECT_FLOAT_EQ(At<float>(bytes, 194), 7.08f);                        // previous close under "N"
  EXPECT_FLOAT_EQ(At<float>(bytes, 153), 0.1f);                         // 10 % limits
  EXPECT_EQ(bytes[162], '\x10');
  EXPECT_EQ(bytes[186], 'N');
  EXPECT_EQ(At<std::int32_t>(bytes, 222), kMorning);                   // "svr_time"
  EXPECT_EQ((At<std::uint32_t>(bytes, 214) >> 12) & 0xF, 1u);          // buying unit 1 share
  EXPECT_DOUBLE_EQ(At<double>(bytes, 374), 7.181);                      // best buy
  EXPECT_DOUBLE_EQ(At<double>(bytes, 398), 7.191);                      // best sell
  EXPECT_DOUBLE_EQ(At<double>(bytes, 471), 7.231);                      // fifth sell
  EXPECT_GT(At<std::int32_t>(bytes, 491), 0);                           // fifth sell volume
  // Buy: the available funds in whole lots at the latest price; sell: the available shares.
  EXPECT_EQ(At<std::int32_t>(bytes, 149), static_cast<int>(96850.00 / 7.181 / 100) * 100);
  const std::string sell = testsupport::buildReply(Ask(1025, {{"stockcode", "000001"}, {"amount", "6"}}));
  EXPECT_EQ(At<std::int32_t>(sell, 149), 400);
  EXPECT_EQ(Ask(1025, {{"stockcode", "999999"}}).errorCode, -2);
}

TEST_F(FakeBrokerBook, PurchaseThroughTheLatestPriceFillsAtOnceAndPushesItsDeal) {
  const TradeReply reply = Order(258, "600000", "7.19", "200");
  ASSERT_EQ(reply.errorCode, 0) << reply.errorMessage;
  const std::string bytes = testsupport::buildReply(reply);
  const std::string contract = TextAt(bytes, 317);
  EXPECT_FALSE(contract.empty());
  EXPECT_EQ(TextAt(bytes, 333), testsupport::Gb18030("委托已成交"));
  // 1,436.20 and the least commission 5.00 and the transfer fee 0.01.
  EXPECT_NEAR(Ledger().balance, 100000.00 - 1441.21, 1e-6);
  EXPECT_EQ(Ledger().FindHolding("600000")->quantity, 1200);
  EXPECT_EQ(Ledger().FindHolding("600000")->available, 1000);
  ASSERT_EQ(pushes.size(), 1u);
  const TradeReply& push = pushes[0];
  EXPECT_EQ(push.typeWord, 0x900);
  EXPECT_EQ(push.sequence, 0u);
  EXPECT_EQ(push.dataType, '4');
  const std::string text = CommandText(push);
  EXPECT_EQ(text.rfind("cmd=gp_push_chengjiao\n", 0), 0u) << text;
  EXPECT_NE(text.find("htbh=" + contract + "\n"), std::string::npos) << text;
  const auto deal = CommandTable(push);
  ASSERT_EQ(deal->GetRowCount(), 1);
  EXPECT_EQ(Cell(*deal, 0, 2135), contract);
  EXPECT_EQ(Cell(*deal, 0, 2109), Gb("买入"));
  EXPECT_EQ(Number(*deal, 0, 2128), 200);
  EXPECT_DOUBLE_EQ(Number(*deal, 0, 2129), 7.181);
  // Today's deals list it after the morning's purchase.
  const auto deals = Table(Ask(1538).dataPart);
  ASSERT_EQ(deals->GetRowCount(), 2);
  EXPECT_EQ(Cell(*deals, 1, 2135), contract);
  EXPECT_EQ(Cell(*deals, 1, 2140), "10:30:00");
}

TEST_F(FakeBrokerBook, SaleThroughTheLatestPriceFillsAtTheLatestPrice) {
  ASSERT_EQ(Order(259, "600000", "7.00", "1000").errorCode, 0);
  EXPECT_EQ(Ledger().FindHolding("600000"), nullptr);
  // 7,181.00 less the least commission 5.00, stamp duty 3.59 and the transfer fee 0.07.
  EXPECT_NEAR(Ledger().balance, 100000.00 + 7181.00 - 8.66, 1e-6);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(Cell(*CommandTable(pushes[0]), 0, 2109), Gb("卖出"));
}

TEST_F(FakeBrokerBook, OrdersAwayFromTheLatestPriceStayOpenAndHoldBack) {
  ASSERT_EQ(Order(258, "600000", "7.00", "100").errorCode, 0);
  EXPECT_TRUE(pushes.empty());
  EXPECT_DOUBLE_EQ(Ledger().frozen, 3150.00 + 700.00);
  ASSERT_EQ(Order(259, "600000", "7.50", "300").errorCode, 0);
  EXPECT_TRUE(pushes.empty());
  EXPECT_EQ(Ledger().FindHolding("600000")->available, 700);
  EXPECT_EQ(Ledger().FindHolding("600000")->quantity, 1000);
  // The cancellable-orders query lists the open ones: the morning's purchase and these two, not
  // the morning's subscription, which cannot be withdrawn.
  const auto open = Table(Ask(1539, {{"stockcode", "W"}, {"dataid", "ptwt_kcwt"}}).dataPart);
  EXPECT_EQ(open->GetRowCount(), 3);
  EXPECT_EQ(RowWith(*open, 2135, "100001"), -1);
  EXPECT_EQ(RowWith(*open, 2135, "100005"), -1);
  const auto all = Table(Ask(1539).dataPart);
  EXPECT_EQ(all->GetRowCount(), 5);
}

TEST_F(FakeBrokerBook, CancellationSucceedsOnceAndFailsTheSecondTime) {
  const TradeReply first = Ask(4, {{"htbh", "100002"}});
  ASSERT_EQ(first.errorCode, 0) << first.errorMessage;
  EXPECT_EQ(TextAt(testsupport::buildReply(first), 182), "100002");
  EXPECT_DOUBLE_EQ(Ledger().frozen, 0.0);
  const TradeReply second = Ask(4, {{"htbh", "100002"}});
  EXPECT_EQ(second.errorCode, -2);
  EXPECT_FALSE(second.errorMessage.empty());
  EXPECT_EQ(Ask(4, {{"htbh", "100001"}}).errorCode, -2);  // filled
  EXPECT_EQ(Ask(4, {{"htbh", "424242"}}).errorCode, -2);  // unknown
  // The cancellation shows among today's deals, and a cancelled sale gives its shares back.
  const auto deals = Table(Ask(1538).dataPart);
  EXPECT_EQ(Cell(*deals, deals->GetRowCount() - 1, 2109), Gb("撤单"));
  EXPECT_EQ(Number(*deals, deals->GetRowCount() - 1, 2128), -100);
  ASSERT_EQ(Ask(4, {{"htbh", "100004"}}, kKeyPair).errorCode, 0);
  EXPECT_EQ(Ledger(kKeyPair).FindHolding("000002")->available, 2000);
}

TEST_F(FakeBrokerBook, RefusedOrdersChangeNothing) {
  const struct {
    unsigned short type;
    const char* code;
    const char* price;
    const char* amount;
  } cases[] = {
      {258, "999999", "10", "100"},          // unknown code
      {258, "600000", "7.20", "0"},          // no amount
      {258, "600000", "0", "100"},           // no price
      {258, "600000", "nan", "100"},         // no price either
      {258, "600000", "inf", "100"},         // more than the funds
      {258, "600000", "7.20", "99999999999"},  // no amount that fits
      {258, "600000", "7.20", "-100"},       // no amount
      {258, "600036", "32", "10000"},        // more than the funds
      {259, "600000", "7.00", "1100"},       // more than available
      {259, "000001", "10", "500"},          // today's purchase not yet available
      {259, "732888", "18.88", "1000"},      // a new share cannot be sold
      {258, "732888", "18.88", "16000"},     // above the subscription limit
  };
  for (const auto& c : cases) {
    const TradeReply reply = Order(c.type, c.code, c.price, c.amount);
    EXPECT_EQ(reply.errorCode, -2) << c.code << " " << c.amount;
    EXPECT_FALSE(reply.errorMessage.empty());
    EXPECT_TRUE(pushes.empty());
  }
  EXPECT_EQ(Ledger().orders.size(), 3u);
  EXPECT_DOUBLE_EQ(Ledger().balance, 100000.00);
  EXPECT_DOUBLE_EQ(Ledger().frozen, 3150.00);
}

// Each order on a fresh demo book: 600000 closed at 7.08 yesterday (limits 6.37 and 7.79) and
// last traded at 7.181; 87654321 holds an odd 150 of it; 12345678 subscribed 301888 this morning.
TEST_F(FakeBrokerBook, OrdersAreAcceptedOrRefusedAsAnExchangeWould) {
  const struct {
    const char* name;
    const char* account;
    unsigned short type;
    const char* code;
    const char* price;
    const char* amount;
    const char* refusal;  // "" accepted
  } cases[] = {
      {"one share", kQuick, 258, "600000", "7.10", "1", "买入数量须为100股的整数倍"},
      {"a lot", kQuick, 258, "600000", "7.10", "100", ""},
      {"a lot and a half", kQuick, 258, "600000", "7.10", "150", "买入数量须为100股的整数倍"},
      {"the odd holding sold whole", kKeyPair, 259, "600000", "7.20", "150", ""},
      {"a lot of the odd holding", kKeyPair, 259, "600000", "7.20", "100", ""},
      {"the odd remainder alone", kKeyPair, 259, "600000", "7.20", "50", ""},
      {"part of the odd remainder", kKeyPair, 259, "600000", "7.20", "30", "零股须一次性卖出"},
      {"a lot and part of the odd remainder", kKeyPair, 259, "600000", "7.20", "120", "零股须一次性卖出"},
      {"an odd sale of a whole holding", kQuick, 259, "600000", "7.20", "150", "零股须一次性卖出"},
      {"above the limit-up", kQuick, 258, "600000", "7.80", "100", "委托价格高于涨停价7.79元"},
      {"at the limit-up", kQuick, 258, "600000", "7.79", "100", ""},
      {"below the limit-down", kQuick, 259, "600000", "6.36", "100", "委托价格低于跌停价6.37元"},
      {"at the limit-down", kQuick, 259, "600000", "6.37", "100", ""},
      {"off the tick", kQuick, 258, "600000", "7.105", "100", "委托价格须为0.01元的整数倍"},
      {"a huge amount", kQuick, 258, "600000", "7.10", "99999900", "单笔委托数量不能超过1000000股"},
      {"more than the money", kQuick, 258, "600000", "7.10", "1000000", "可用资金不足"},
      {"more than available", kQuick, 259, "600000", "7.20", "1100", "可卖数量不足"},
      {"a second subscription", kQuick, 258, "301888", "26.66", "500", "该新股今日已申购，不能重复申购"},
      {"a subscription past its maximum", kQuick, 258, "732888", "18.88", "30000", "超过申购上限15000股"},
      {"a subscription off its unit", kQuick, 258, "732888", "18.88", "1500", "申购数量须为1000股的整数倍"},
      {"a subscription off the issue price", kQuick, 258, "732888", "19.00", "1000", "申购价格须为发行价18.88元"},
      {"a subscription at its maximum", kQuick, 258, "732888", "18.880", "15000", ""},
      {"a new share sold", kQuick, 259, "732888", "18.88", "1000", "新股申购不能卖出"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    book = Book::DemoBook();
    book.SetServerTime(kMorning);
    const std::size_t ordersBefore = Ledger(c.account).orders.size();
    const TradeReply reply = Order(c.type, c.code, c.price, c.amount, c.account);
    if (*c.refusal == '\0') {
      EXPECT_EQ(reply.errorCode, 0) << reply.errorMessage;
      EXPECT_EQ(Ledger(c.account).orders.size(), ordersBefore + 1);
    } else {
      EXPECT_EQ(reply.errorCode, -2);
      EXPECT_EQ(reply.errorMessage, Gb(c.refusal));
      EXPECT_EQ(Ledger(c.account).orders.size(), ordersBefore);
    }
  }
}

TEST_F(FakeBrokerBook, ASubscriptionIsAcceptedOnceADayAndCannotBeWithdrawn) {
  ASSERT_EQ(Order(258, "732888", "18.88", "15000").errorCode, 0);
  const std::string contract = Ledger().orders.back().contract;
  const TradeReply again = Order(258, "732888", "18.88", "1000");
  EXPECT_EQ(again.errorMessage, Gb("该新股今日已申购，不能重复申购"));
  for (const std::string& subscription : {contract, std::string("100005")}) {
    const TradeReply cancel = Ask(4, {{"htbh", subscription}});
    EXPECT_EQ(cancel.errorCode, -2) << subscription;
    EXPECT_EQ(cancel.errorMessage, Gb("新股申购委托不能撤单"));
  }
  // Its side is no purchase's, so the purchases' cancellation leaves it out; the cancellable
  // orders leave it out too.
  const auto orders = Table(Ask(1539).dataPart);
  const int row = RowWith(*orders, 2135, contract);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(*orders, row, 2109), Gb("申购"));
  EXPECT_EQ(Cell(*orders, RowWith(*orders, 2135, "100002"), 2109), Gb("买入"));
  const auto cancellable = Table(Ask(1539, {{"stockcode", "W"}}).dataPart);
  EXPECT_EQ(RowWith(*cancellable, 2135, contract), -1);
  EXPECT_EQ(Ledger().orders.back().cancelled, false);
}

TEST_F(FakeBrokerBook, FundDetailsListEveryMovementWithItsFeesAndTheBalanceLeft) {
  ASSERT_EQ(Order(258, "600000", "7.20", "1000").errorCode, 0);  // fills at 7.181
  ASSERT_EQ(Order(259, "600000", "7.00", "1000").errorCode, 0);  // the morning's thousand
  ASSERT_EQ(Order(258, "600000", "7.00", "100").errorCode, 0);  // stays open, then cancelled
  ASSERT_EQ(Ask(4, {{"htbh", Ledger().orders.back().contract}}).errorCode, 0);
  const auto details = Table(Ask(1544).dataPart);
  // The morning's transfer and purchase, then today's two fills; the cancellation moved nothing.
  ASSERT_EQ(details->GetRowCount(), 4);
  EXPECT_EQ(Cell(*details, 0, 2109), Gb("银行转证券"));
  EXPECT_DOUBLE_EQ(Number(*details, 0, 2130), 5000.00);
  EXPECT_EQ(Cell(*details, 1, 2109), Gb("证券买入"));
  EXPECT_DOUBLE_EQ(Number(*details, 1, 2131), 100000.00);
  EXPECT_DOUBLE_EQ(Number(*details, 0, 2131), 100000.00 + 1029.01);
  // 7,181.00 bought: commission 5.00 (the least), no stamp duty, transfer fee 0.07.
  EXPECT_EQ(Cell(*details, 2, 2109), Gb("证券买入"));
  EXPECT_EQ(Cell(*details, 2, 2102), "600000");
  EXPECT_EQ(Number(*details, 2, 2128), 1000);
  EXPECT_DOUBLE_EQ(Number(*details, 2, 2129), 7.181);
  EXPECT_DOUBLE_EQ(Number(*details, 2, 2150), 5.00);
  EXPECT_DOUBLE_EQ(Number(*details, 2, 2151), 0.00);
  EXPECT_DOUBLE_EQ(Number(*details, 2, 2152), 0.07);
  EXPECT_DOUBLE_EQ(Number(*details, 2, 2130), -7186.07);
  EXPECT_NEAR(Number(*details, 2, 2131), 92813.93, 1e-6);
  // 7,181.00 sold: commission 5.00 (the least), stamp duty 3.59, transfer fee 0.07.
  EXPECT_EQ(Cell(*details, 3, 2109), Gb("证券卖出"));
  EXPECT_DOUBLE_EQ(Number(*details, 3, 2150), 5.00);
  EXPECT_DOUBLE_EQ(Number(*details, 3, 2151), 3.59);
  EXPECT_DOUBLE_EQ(Number(*details, 3, 2152), 0.07);
  EXPECT_DOUBLE_EQ(Number(*details, 3, 2130), 7172.34);
  EXPECT_NEAR(Number(*details, 3, 2131), 92813.93 + 7172.34, 1e-6);
  EXPECT_NEAR(Ledger().balance, 92813.93 + 7172.34, 1e-6);
}

TEST_F(FakeBrokerBook, TransfersCheckTheFundAndBankPasswordsAndMoveMoney) {
  const struct {
    const char* fundPassword;
    const char* bankPassword;
    const char* refusal;
  } wrong[] = {{"975310", "0000", "银行密码错误"}, {"135790", "2468", "资金密码错误"}, {"", "2468", "资金密码错误"}};
  for (const auto& c : wrong) {
    const TradeReply refused =
        Ask(11, {{"yhdm", "1002"}, {"yhzzje", "500"}, {"password", c.fundPassword}, {"yhzzmm", c.bankPassword}});
    EXPECT_EQ(refused.errorCode, -3) << c.refusal;
    EXPECT_EQ(refused.errorMessage, Gb(c.refusal));
  }
  EXPECT_DOUBLE_EQ(Ledger().balance, 100000.00);
  // The header's places (bank code as "stockcode", amount, passwords) serve as well as the lines.
  const TradeReply in =
      Ask(11, {{"stockcode", "1002"}, {"yhzzje", "500.5"}, {"password", "975310"}, {"yhzzmm", "2468"}});
  ASSERT_EQ(in.errorCode, 0) << in.errorMessage;
  EXPECT_FALSE(TextAt(testsupport::buildReply(in), 317).empty());
  EXPECT_DOUBLE_EQ(Ledger().balance, 100500.50);
  EXPECT_DOUBLE_EQ(Ledger().banks[1].balance, 49499.50);
  const TradeReply out = Ask(12, {{"yhdm", "1001"}, {"wtje", "97351"}, {"zzmm2", "975310"}, {"zzmm1", "2468"}});
  EXPECT_EQ(out.errorCode, -2);  // more than the available 97350.50
  ASSERT_EQ(Ask(12, {{"yhdm", "1001"}, {"wtje", "350.50"}, {"zzmm2", "975310"}, {"zzmm1", "2468"}}).errorCode, 0);
  EXPECT_DOUBLE_EQ(Ledger().balance, 100150.00);
  const auto records = Table(Ask(1549).dataPart);
  ASSERT_EQ(records->GetRowCount(), 3);
  EXPECT_EQ(Cell(*records, 1, 2109), Gb("银行转证券"));
  EXPECT_EQ(Cell(*records, 1, 2138), Gb("样例银行"));
  EXPECT_EQ(Cell(*records, 2, 2109), Gb("证券转银行"));
  EXPECT_DOUBLE_EQ(Number(*records, 1, 2130), 500.50);
  EXPECT_DOUBLE_EQ(Number(*records, 2, 2130), 350.50);
  EXPECT_EQ(Cell(*records, 2, 2108), Gb("人民币"));
  EXPECT_EQ(Ask(11, {{"yhdm", "7777"}, {"yhzzje", "1"}, {"password", "975310"}, {"yhzzmm", "2468"}}).errorCode, -2);
}

TEST_F(FakeBrokerBook, LinkedBanksAreListedByBankColumns) {
  const auto banks = Table(Ask(0x604).dataPart);
  ASSERT_EQ(banks->GetRowCount(), 2);
  EXPECT_EQ(Cell(*banks, 0, 2138), Gb("演示银行"));
  EXPECT_EQ(Cell(*banks, 0, 2137), "1001");
  EXPECT_EQ(Cell(*banks, 0, 2172), "0");
  EXPECT_EQ(Cell(*banks, 0, 2185), "6222020011112222");
}

TEST_F(FakeBrokerBook, PasswordChangesNeedTheOldPassword) {
  const struct {
    unsigned short type;
    const char* old;
  } kinds[] = {{0x1001, "135790"}, {0x404, "975310"}, {0xF, ""}};
  for (const auto& kind : kinds) {
    EXPECT_EQ(Ask(kind.type, {{"ymm", "wrong!"}, {"xmm", "abcdef"}}).errorCode, -3) << kind.type;
    EXPECT_EQ(Ask(kind.type, {{"ymm", kind.old}, {"xmm", ""}}).errorCode, -2) << kind.type;
    ASSERT_EQ(Ask(kind.type, {{"ymm", kind.old}, {"xmm", "abcdef"}}).errorCode, 0) << kind.type;
    EXPECT_EQ(Ask(kind.type, {{"ymm", kind.old}, {"xmm", "ghijkl"}}).errorCode, -3) << kind.type;
  }
  const auto* account = book.FindAccount(kQuick);
  EXPECT_EQ(account->tradePassword, "abcdef");
  EXPECT_EQ(account->fundPassword, "abcdef");
  EXPECT_EQ(account->commPassword, "abcdef");
  // The fund password's change read from the header's places.
  ASSERT_EQ(Ask(0x404, {{"yhzzmm", "abcdef"}, {"new_password", "123456"}}).errorCode, 0);
  EXPECT_EQ(account->fundPassword, "123456");
}

TEST_F(FakeBrokerBook, NewSharesAreListedSubscribedAndQueried) {
  const TradeReply list = Ask(0x900, {{"cmd", "cx_xginfo"}, {"dataid", "cx_xginfo"}});
  EXPECT_EQ(list.dataType, '4');
  EXPECT_EQ(CommandText(list), "cmd=cx_xginfo\n");
  const auto shares = CommandTable(list);
  ASSERT_EQ(shares->GetRowCount(), 2);
  const int row = RowWith(*shares, 2102, "732888");
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(*shares, row, 2103), Gb("演示新材"));
  EXPECT_DOUBLE_EQ(Number(*shares, row, 2197), 18.88);
  EXPECT_EQ(Cell(*shares, row, 2171), Gb("上海A股"));
  EXPECT_EQ(Number(*shares, row, 3016), 15000);
  // The maximum-amount query of a new share, then its subscription: an open purchase.
  const std::string info = testsupport::buildReply(Ask(1025, {{"stockcode", "301888"}, {"amount", "5"}}));
  EXPECT_EQ(At<std::int32_t>(info, 149), 6000);
  EXPECT_EQ(info[162], '\x20');
  ASSERT_EQ(Order(258, "732888", "18.88", "15000").errorCode, 0);
  EXPECT_TRUE(pushes.empty());
  EXPECT_DOUBLE_EQ(Ledger().frozen, 3150.00);
  // Their allotments: dated today, a number per 1,000 shares in Shanghai and per 500 in Shenzhen.
  const auto subscriptions = Table(Ask(1601).dataPart);
  ASSERT_EQ(subscriptions->GetRowCount(), 2);  // this morning's of 301888 and this one
  EXPECT_EQ(Cell(*subscriptions, 1, 2102), "732888");
  EXPECT_EQ(Cell(*subscriptions, 1, 2106), "A123456789");
  EXPECT_EQ(Cell(*subscriptions, 1, 2139), std::to_string(kToday));
  EXPECT_EQ(Number(*subscriptions, 1, 2128), 15);
  EXPECT_EQ(Number(*subscriptions, 0, 2128), 1);
  EXPECT_EQ(Number(*subscriptions, 1, 2132), 0) << "drawn after the day";
  EXPECT_DOUBLE_EQ(Number(*subscriptions, 1, 2197), 18.88);
  EXPECT_EQ(Cell(*subscriptions, 1, 2171), Gb("上海A股"));
  EXPECT_EQ(Cell(*subscriptions, 1, 2135).size(), 9u);
  EXPECT_NE(Cell(*subscriptions, 1, 2135), Cell(*subscriptions, 0, 2135));
}

TEST_F(FakeBrokerBook, RangesWithoutTodayListNothing) {
  const std::map<std::string, std::string> lastWeek{{"qsrq", "20261207"}, {"jzrq", "20261211"}, {"dataid", "H"}};
  const std::map<std::string, std::string> thisWeek{{"qsrq", "20261214"}, {"jzrq", std::to_string(kToday)}};
  for (unsigned short type : {1538, 1539, 1544, 1549}) {
    EXPECT_EQ(Table(Ask(type, lastWeek).dataPart)->GetRowCount(), 0) << type;
    EXPECT_GT(Table(Ask(type, thisWeek).dataPart)->GetRowCount(), 0) << type;
  }
}

TEST_F(FakeBrokerBook, TextsTravelAsGb18030) {
  const std::string table = Ask(1539).dataPart;
  EXPECT_NE(table.find("\xC2\xF2\xC8\xEB"), std::string::npos);  // 买入
  EXPECT_EQ(testsupport::Gb18030("买入"), "\xC2\xF2\xC8\xEB");
  EXPECT_EQ(testsupport::Gb18030("600000"), "600000");
}


TEST_F(FakeBrokerBook, EveryRequestTypeIsAnsweredAndParsesInTheSession) {
  const struct {
    unsigned short type;
    std::map<std::string, std::string> fields;
    unsigned short replyType;
    std::vector<const char*> keys;  // reply keys the session must find
    bool table;
  } cases[] = {
      {4, {{"htbh", "100002"}}, 4, {"htbh"}, false},
      {5, {}, 5, {"extend_type", "extend_data"}, true},
      {11, {{"yhdm", "1001"}, {"yhzzje", "100"}, {"password", "975310"}, {"yhzzmm", "2468"}}, 11, {"htbh"}, false},
      {12, {{"yhdm", "1001"}, {"yhzzje", "100"}, {"password", "975310"}, {"yhzzmm", "2468"}}, 12, {"htbh"}, false},
      {0xF, {{"ymm", ""}, {"xmm", "900000"}}, 0xF, {"zjzh"}, false},
      {258, {{"zqdm", "600000"}, {"wtjg", "7.00"}, {"wtsl", "100"}}, 0x102, {"htbh", "wtmsg"}, false},
      {259, {{"zqdm", "600000"}, {"wtjg", "7.50"}, {"wtsl", "100"}}, 0x103, {"htbh", "wtmsg"}, false},
      {0x404, {{"ymm", "975310"}, {"xmm", "975311"}}, 0x404, {"zjzh"}, false},
      {1025, {{"stockcode", "600036"}, {"amount", "5"}}, 0x401, {}, true},
      {1537, {}, 0x601, {"zjzh"}, true},
      {1538, {}, 0x602, {"zjzh"}, true},
      {1539, {}, 0x603, {"zjzh"}, true},
      {1544, {}, 0x608, {"zjzh"}, true},
      {1549, {}, 0x60D, {"zjzh"}, true},
      {1601, {}, 0x641, {"zjzh"}, true},
      {0x604, {}, 0x604, {"zjzh"}, true},
      {0x900, {{"cmd", "cx_xginfo"}}, 0x900, {"l_datatype", "l_data"}, true},
      {0x1001, {{"ymm", "135790"}, {"xmm", "135791"}}, 1, {"zjzh"}, false},
  };
  for (const auto& c : cases) {
    const TradeReply reply = Ask(c.type, c.fields);
    EXPECT_EQ(reply.errorCode, 0) << c.type << ": " << reply.errorMessage;
    EXPECT_EQ(reply.typeWord, c.replyType) << c.type;
    EXPECT_EQ(reply.sequence, 0u) << c.type;
    Parsed parsed;
    Parse(reply, parsed);
    EXPECT_EQ(parsed.result, 0) << c.type;
    EXPECT_FALSE(parsed.Has("errorcode")) << c.type;
    for (const char* key : c.keys) EXPECT_FALSE(parsed.Key(key).empty()) << c.type << " " << key;
    if (c.replyType != 0x900 && c.replyType != 0x401) {
      EXPECT_EQ(TextAt(testsupport::buildReply(reply), 242), "100012345678") << c.type;
    }
    EXPECT_EQ(parsed.data.GetTable().GetRowCount() > 0, c.table) << c.type;
  }
}

TEST_F(FakeBrokerBook, FixedRowsParseToTheBooksFigures) {
  Parsed stock;
  Parse(Ask(1025, {{"stockcode", "600000"}, {"amount", "5"}}), stock);
  ASSERT_EQ(stock.result, 0);
  EXPECT_DOUBLE_EQ(stock.Cell("st_price"), 7.181);
  EXPECT_NEAR(stock.Cell("st_pclose"), 7.08, 1e-6);
  EXPECT_NEAR(stock.Cell("st_up_limit"), 1.1f * 7.08 + 0.000001, 1e-6);
  EXPECT_NEAR(stock.Cell("st_down_limit"), (1 - 0.1f) * 7.08 + 0.000001, 1e-6);
  EXPECT_EQ(stock.Cell("svr_time"), kMorning);
  EXPECT_EQ(stock.Cell("st_mrdw"), 1) << "ordinary orders count single shares";
  EXPECT_EQ(stock.Cell("canbuy"), 13400);
  EXPECT_STREQ(stock.data.GetTable().GetValue(0, "stockcode").GetString().c_str(), "600000");
  EXPECT_STREQ(stock.data.GetTable().GetValue(0, "st_type").GetString().c_str(), "10");
  Parsed funds;
  Parse(Ask(5), funds);
  ASSERT_EQ(funds.result, 0);
  EXPECT_DOUBLE_EQ(funds.Cell("kyye"), 96850.00);
  EXPECT_DOUBLE_EQ(funds.Cell("zjye"), 100000.00);
  EXPECT_STREQ(funds.data.GetTable().GetValue(0, "hbdm").GetString().c_str(), "0");
  EXPECT_NE(funds.Key("extend_data").find("&gpsz=12301.00&"), std::string::npos) << funds.Key("extend_data");
}

TEST_F(FakeBrokerBook, AStockQueryWithoutACodeIsAnsweredWithoutAStockOrAnError) {
  Parsed answer;
  Parse(Ask(1025, {{"stockcode", ""}}), answer);
  EXPECT_EQ(answer.result, 0);
  EXPECT_FALSE(answer.Has("errorcode"));
  EXPECT_EQ(Ask(1025, {{"stockcode", "999999"}}).errorCode, -2) << "an unknown code is still refused";
}

TEST_F(FakeBrokerBook, DealPushAndRefusalParseInTheSession) {
  ASSERT_EQ(Order(258, "600000", "7.20", "100").errorCode, 0);
  ASSERT_EQ(pushes.size(), 1u);
  Parsed push;
  Parse(pushes[0], push);
  EXPECT_EQ(push.result, 0);
  EXPECT_EQ(push.Key("l_datatype"), "4");
  EXPECT_EQ(push.Key("l_data").rfind("cmd=gp_push_chengjiao\n", 0), 0u) << push.Key("l_data");
  EXPECT_EQ(push.data.GetTable().GetRowCount(), 1);
  Parsed refusal;
  Parse(Ask(4, {{"htbh", "100001"}}), refusal);
  EXPECT_EQ(refusal.result, -1);
  EXPECT_EQ(refusal.Key("errorcode"), "-2");
  EXPECT_FALSE(refusal.Key("errormsg").empty());
}

TEST_F(FakeBrokerBook, ANewTradingDayEndsTheDayAndNumbersContractsFromTheStartAgain) {
  ASSERT_EQ(Order(258, "600000", "7.00", "100").errorCode, 0);
  ASSERT_EQ(Ledger().orders.back().contract, "100006");
  book.StartNewTradingDay();
  EXPECT_EQ(Table(Ask(1539).dataPart)->GetRowCount(), 0) << "yesterday's orders are not today's";
  EXPECT_DOUBLE_EQ(Ledger().frozen, 0) << "open purchases lapsed";
  EXPECT_EQ(Ledger().FindHolding("000001")->available, Ledger().FindHolding("000001")->quantity);
  ASSERT_EQ(Order(258, "600000", "7.00", "100").errorCode, 0);
  const auto today = Table(Ask(1539).dataPart);
  ASSERT_EQ(today->GetRowCount(), 1);
  EXPECT_EQ(RowWith(*today, 2135, "100001"), 0);
  EXPECT_EQ(RowWith(*today, testsupport::kRowDateId, "20261216"), 0) << "the next day's date";
}
