/*
 * Answers the trade side's requests against a set of accounts. Each account has a ledger in
 * ledgers_ at the same index, found by IndexOf. Answer first rolls the book to a new day when the
 * Beijing date changed, then finds the account, and Dispatch hands the request, by its type, to a
 * handler. The handlers read the key=value fields through FieldOf, change the ledger, and build a
 * TradeReply from the table builders. Every time stamp comes from Now(), the server time or the
 * system clock plus the test's shift. Contracts and transfer references share one counter that
 * starts again each day.
 */
#include "FakeBrokerBook.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include "support/BrokerFixedRecords.h"
#include "support/BrokerReplyTables.h"
#include "support/BrokerSecurities.h"
#include "support/Gb18030Text.h"
#include "support/TradeWireLayout.h"

namespace testsupport {

namespace {

using namespace tradewire;

// Error codes of the book's refusals.
constexpr short kUnknownRequest = -1;
constexpr short kRefused = -2;
constexpr short kWrongPassword = -3;
constexpr short kUnknownAccount = -4;

// The reply's type word keeps the request type's low 12 bits: 0x1001 is answered as 0x001, 0x404
// as 0x404.
constexpr unsigned short kReplyTypeMask = 0x0FFF;

// Beijing time of a moment: the trade side's dates are China's.
std::tm Beijing(long long seconds) {
  // Adding eight hours and then reading the result as UTC gives the UTC+8 wall clock, whatever the
  // machine's time zone is.
  const std::time_t shifted = static_cast<std::time_t>(seconds + 8 * 3600);
  std::tm parts{};
  gmtime_r(&shifted, &parts);
  return parts;
}

int BeijingDate(long long seconds) {
  const std::tm parts = Beijing(seconds);
  // Packs the date as yyyymmdd, so later days compare greater as plain ints.
  return (parts.tm_year + 1900) * 10000 + (parts.tm_mon + 1) * 100 + parts.tm_mday;
}

std::string BeijingTime(long long seconds) {
  const std::tm parts = Beijing(seconds);
  char text[16];
  // The text is zero padded as HH:MM:SS, eight characters, which fits the 16-byte buffer.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

// The first of the keys the request carries with a value: the key=value lines name some fields
// differently from the header places they share.
std::string FieldOf(const BrokerRequest& request, std::initializer_list<const char*> keys) {
  // The keys are tried in the order given, so the first key wins. A key that is present with an
  // empty value falls through to the next key.
  for (const char* key : keys) {
    const auto field = request.fields.find(key);
    if (field != request.fields.end() && !field->second.empty()) return field->second;
  }
  return {};
}

// strtod reads the leading number only: "12.5x" gives 12.5, and text with no number gives 0.
double NumberOf(const std::string& text) { return text.empty() ? 0 : std::strtod(text.c_str(), nullptr); }

// A whole number of shares; 0, which every order refuses, when it does not fit an int.
int SharesOf(const std::string& text) {
  // Examples: "-5" and "3000000000" both give 0, "100" gives 100, and text that does not start
  // with digits also gives 0.
  const long long shares = text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  return shares < 0 || shares > std::numeric_limits<int>::max() ? 0 : static_cast<int>(shares);
}

// The header places of a reply hold zero-ended text, so one zero byte is appended to the value.
std::string ZeroEnded(const std::string& text) { return text + std::string(1, '\0'); }

TradeReply ReplyOfType(unsigned short requestType) {
  TradeReply reply;
  reply.typeWord = requestType & kReplyTypeMask;
  return reply;
}

// The text is given in UTF-8 and travels in GB18030, as every text of the broker does.
TradeReply Refusal(unsigned short requestType, short code, const std::string& text) {
  TradeReply reply = ReplyOfType(requestType);
  reply.errorCode = code;
  reply.errorMessage = Gb18030(text);
  return reply;
}

TradeReply TableReply(unsigned short requestType, std::string table) {
  TradeReply reply = ReplyOfType(requestType);
  reply.dataPart = std::move(table);
  return reply;
}

// Command replies always take kCommandType as their type, whatever the request's type was, and
// carry their table inside the command data part.
TradeReply CommandReply(const std::string& text, const std::string& table) {
  TradeReply reply = ReplyOfType(kCommandType);
  reply.dataType = '4';
  reply.dataPart = CommandDataPart(text, table);
  return reply;
}

// Whether today lies in the request's date range ("qsrq" to "jzrq", yyyymmdd); no range is today.
bool CoversToday(const BrokerRequest& request, int today) {
  // The dates go through atoi, so text that does not parse as a number reads as 0. A "qsrq" that
  // does not parse therefore still covers today, and a "jzrq" that does not parse covers no day.
  const std::string from = FieldOf(request, {"qsrq"});
  const std::string to = FieldOf(request, {"jzrq"});
  return (from.empty() || std::atoi(from.c_str()) <= today) && (to.empty() || std::atoi(to.c_str()) >= today);
}

std::vector<BrokerOrder> CancellableOrders(const std::vector<BrokerOrder>& orders) {
  std::vector<BrokerOrder> open;
  for (const BrokerOrder& order : orders)
    if (order.IsCancellable()) open.push_back(order);
  return open;
}

// The deal push that follows an order filled at once.
TradeReply DealPush(const BrokerDeal& deal, const std::string& date) {
  char price[32];
  // Three decimals, as the quote prices use: 10.24 becomes "10.240".
  std::snprintf(price, sizeof price, "%.3f", deal.price);
  const std::string text = "cmd=gp_push_chengjiao\nhtbh=" + deal.contract + "\nzqdm=" + deal.code +
                           "\ncjsl=" + std::to_string(deal.quantity) + "\ncjjg=" + price + "\n";
  // The push carries a deals table that holds only this one deal.
  return CommandReply(text, DealsTable({deal}, date));
}

std::string FundExtension(const BrokerFunds& funds) {
  char text[96];
  // Led by "&" so that the record's head stays out of the first key.
  std::snprintf(text, sizeof text, "&gpsz=%.2f&add_jjsz=0&", funds.marketValue);
  // The market value goes with two decimals; "add_jjsz" is always 0.
  return extensionRecord("EX", "001", text);
}

}  // namespace

const char* FakeBrokerBook::DemoBrokerId() { return "9188"; }
const char* FakeBrokerBook::DemoBrokerName() { return "演示证券"; }
const char* FakeBrokerBook::SimulatedBrokerId() { return "356"; }
const char* FakeBrokerBook::SimulatedBrokerName() { return "模拟炒股"; }

// The three accounts, in the order listed, share their index with the three ledgers set at the
// end, and the accounts_ and ledgers_ lists are written together here.
FakeBrokerBook FakeBrokerBook::DemoBook() {
  FakeBrokerBook book;
  // Broker, account, trade, communication, bank and fund passwords, fund account, holder name,
  // simulated, key pair, holder accounts by market.
  book.accounts_ = {
      {DemoBrokerId(), "12345678", "135790", "", "2468", "975310", "100012345678", "张演示", false, false,
       {{"1", "A123456789"}, {"2", "0123456789"}}},
      {DemoBrokerId(), "87654321", "246810", "778899", "1357", "864200", "100087654321", "李演示", false, true,
       {{"1", "A987654321"}, {"2", "0987654321"}}},
      {SimulatedBrokerId(), "35600001", "356356", "", "3560", "356356", "356000000001", "模拟用户", true, false,
       {{"1", "A356000001"}, {"2", "0356000001"}}},
  };
  BrokerLedger quick;
  quick.balance = 100000.00;
  // 31.50 × 100 shares is 3150.00, which is exactly the one open buy order's cost, so the money
  // frozen and the open order agree.
  quick.frozen = 3150.00;  // the open purchase of 600036
  quick.holdings = {{"600000", "A123456789", 1000, 1000, 6.90}, {"000001", "0123456789", 500, 400, 10.848}};
  quick.orders = {{"100001", "000001", "0123456789", true, 10.24, 100, 100, 10.24, false, "09:31:05"},
                  {"100002", "600036", "A123456789", true, 31.50, 100, 0, 0, false, "10:02:40"},
                  {"100005", "301888", "0123456789", true, 26.66, 500, 0, 0, false, "09:30:01", true}};
  // 1024.00 is the 100 shares at 10.24 of the filled order 100001, and its fees are derived from
  // that amount.
  const BrokerFees morningFees = BrokerFees::Of(true, 1024.00);
  quick.deals = {{"100001", "000001", "0123456789", BrokerDealKind::Buy, 100, 10.24, "09:31:05", morningFees}};
  quick.banks = {{"1001", "演示银行", "0", "6222020011112222", 200000.00},
                 {"1002", "样例银行", "0", "6217000033334444", 50000.00}};
  quick.transfers = {{"100003", true, "1001", 5000.00, "09:15:00"}};
  // The morning's money: the transfer in, then the purchase of 000001 with its fees.
  const double morningCost = Cents(1024.00 + morningFees.Total());
  // The running balance after the transfer is the final balance plus the purchase cost. The
  // purchase then brings it down to exactly quick.balance, so the statement ends where the ledger
  // stands.
  quick.movements = {
      {"09:15:00", "银行转证券", "100003", "", 0, 0, 5000.00, BrokerFees{}, quick.balance + morningCost},
      {"09:31:05", "证券买入", "100001", "000001", 100, 10.24, -morningCost, morningFees, quick.balance}};
  BrokerLedger keyPair;
  keyPair.balance = 50000.00;
  // 150 shares of 600000 from a bonus issue: an odd remainder, sold in one go.
  keyPair.holdings = {{"600036", "A987654321", 300, 300, 30.00},
                      {"000002", "0987654321", 2000, 1500, 8.00},
                      {"600000", "A987654321", 150, 150, 6.80}};
  keyPair.orders = {{"100004", "000002", "0987654321", false, 8.20, 500, 0, 0, false, "09:45:12"}};
  keyPair.banks = {{"1001", "演示银行", "0", "6222020055556666", 80000.00}};
  BrokerLedger simulated;
  simulated.balance = 1000000.00;
  simulated.holdings = {{"600000", "A356000001", 200, 200, 7.00}};
  simulated.banks = {{"1001", "演示银行", "0", "6222020099990000", 1000000.00}};
  book.ledgers_ = {quick, keyPair, simulated};
  // The contracts of the demo data run up to 100005, so the next order or transfer gets 100006. On
  // a new day numbering restarts after firstNumber_, at 100001.
  book.firstNumber_ = 100000;
  book.lastNumber_ = 100005;
  return book;
}

const std::vector<BrokerAccount>& FakeBrokerBook::Accounts() const { return accounts_; }

// A linear search that returns the first account with this login. The index is valid for both
// accounts_ and ledgers_.
int FakeBrokerBook::IndexOf(const std::string& account) const {
  for (std::size_t i = 0; i < accounts_.size(); ++i)
    if (accounts_[i].account == account) return static_cast<int>(i);
  return -1;
}

const BrokerAccount* FakeBrokerBook::FindAccount(const std::string& account) const {
  const int index = IndexOf(account);
  return index < 0 ? nullptr : &accounts_[static_cast<std::size_t>(index)];
}

const BrokerAccount* FakeBrokerBook::AddSimulatedAccount(const std::string& account, const std::string& tradePassword) {
  // An account that is already known is never added twice; the caller gets null.
  if (IndexOf(account) >= 0) return nullptr;
  const auto simulated =
      std::find_if(accounts_.begin(), accounts_.end(), [](const BrokerAccount& known) { return known.simulated; });
  if (simulated == accounts_.end()) return nullptr;
  // Both the account and its ledger are copied before push_back. A push_back can reallocate
  // accounts_ and would leave the iterator simulated dangling.
  BrokerAccount added = *simulated;
  added.account = account;
  added.tradePassword = tradePassword;
  // The ledger copied is the first simulated account's ledger as it stands now, so trades made on
  // that account so far carry over to the new one.
  BrokerLedger ledger = ledgers_[static_cast<std::size_t>(simulated - accounts_.begin())];
  accounts_.push_back(std::move(added));
  ledgers_.push_back(std::move(ledger));
  // A push_back can move the vector, so pointers got earlier from FindAccount, Ledger or this
  // method hold only until the next account is added.
  return &accounts_.back();
}

const BrokerLedger* FakeBrokerBook::Ledger(const std::string& account) const {
  const int index = IndexOf(account);
  return index < 0 ? nullptr : &ledgers_[static_cast<std::size_t>(index)];
}

std::string FakeBrokerBook::HolderTable(const std::string& account) const {
  const BrokerAccount* found = FindAccount(account);
  return found ? testsupport::HolderTable(found->holders, found->fundAccount) : std::string();
}

long long FakeBrokerBook::Now() const {
  // A set server time stays fixed, so it does not run on, but the shifts still add to it.
  return (serverTime_ != 0 ? serverTime_ : static_cast<long long>(std::time(nullptr))) + clockShift_;
}

// Computes the Beijing day's start and moves the shift so that Now() reads the given hour of that
// day. Example: Beijing 15:20:00 (dayStart + 55200) with hour 10 adds dayStart + 36000 − beijing,
// that is −19200 seconds, so Now() reads 10:00:00.
void FakeBrokerBook::SetClockToHour(int hour) {
  constexpr long long kDay = 24 * 60 * 60;
  const long long beijing = Now() + 8 * 3600;
  // Adding kDay before the second modulo keeps the remainder non-negative for times before 1970.
  const long long dayStart = beijing - ((beijing % kDay) + kDay) % kDay;
  clockShift_ += dayStart + hour * 3600LL - beijing;
}

// day_ is not copied, so the new book treats its first request as the start of its day and does
// not end the ledgers' day at once.
void FakeBrokerBook::KeepClocksOf(const FakeBrokerBook& before) {
  serverTime_ = before.serverTime_;
  clockShift_ = before.clockShift_;
  queryClockShift_ = before.queryClockShift_;
}

void FakeBrokerBook::StartTodayWhenTheDayChanged() {
  const int today = BeijingDate(Now());
  // On the first request day_ is still 0: the date is only recorded and nothing ends.
  if (day_ != 0 && today != day_) {
    lastNumber_ = firstNumber_;
    for (BrokerLedger& ledger : ledgers_) ledger.StartNewDay();
  }
  day_ = today;
}

// The counter is advanced before use, so each call gives the number after the last one handed out.
std::string FakeBrokerBook::NextNumber() { return std::to_string(++lastNumber_); }

TradeReply FakeBrokerBook::Answer(const BrokerRequest& request, std::vector<TradeReply>& pushes) {
  // This runs before anything else, so a request on a new day already sees the ledgers of the new
  // day and the restarted numbering.
  StartTodayWhenTheDayChanged();
  const int index = IndexOf(request.account);
  // An unknown account is refused before any handler runs, so the handlers always get an account
  // and the ledger at its index.
  if (index < 0) return Refusal(request.type, kUnknownAccount, "账户不存在");
  BrokerAccount& account = accounts_[static_cast<std::size_t>(index)];
  TradeReply reply = Dispatch(request, account, ledgers_[static_cast<std::size_t>(index)], pushes);
  // Every successful reply that is not a command reply also carries the account's fund account,
  // zero-ended.
  if (reply.errorCode == 0 && (reply.typeWord & kCommandType) != kCommandType)
    reply.fields[kFundAccountAt] = ZeroEnded(account.fundAccount);
  return reply;
}

TradeReply FakeBrokerBook::Dispatch(const BrokerRequest& request, BrokerAccount& account, BrokerLedger& ledger,
                                    std::vector<TradeReply>& pushes) {
  // Types 258 and 259 place an order, 11 and 12 make a bank transfer, 0xF, 0x404 and 0x1001 change
  // a password, and type 4 cancels an order. The other known codes answer queries, and any unknown
  // code gets kUnknownRequest.
  switch (request.type) {
    case 4:
      return Cancel(request, ledger);
    case 5:
      return Funds(ledger);
    case 11:
    case 12:
      return Transfer(request, account, ledger);
    case 0xF:
    case 0x404:
    case 0x1001:
      return ChangePassword(request, account);
    case 258:
    case 259:
      return Order(request, ledger, pushes);
    case 1025:
      return StockInformation(request, ledger);
    case 1537:
    case 1538:
    case 1539:
    case 1544:
    case 1549:
    case 1601:
    case 0x604:
      return Query(request, ledger);
    case kCommandType:
      return Command(request, ledger);
    default:
      return Refusal(request.type, kUnknownRequest, "不支持的请求类型 " + std::to_string(request.type));
  }
}

TradeReply FakeBrokerBook::Query(const BrokerRequest& request, const BrokerLedger& ledger) const {
  // Everything in the book is today's: a date range without today lists nothing.
  const int day = BeijingDate(Now());
  // The range is checked once, and each list below is replaced by an empty one when it leaves out
  // today.
  const bool today = CoversToday(request, day);
  const std::string date = std::to_string(day);
  switch (request.type) {
    case 1537:
      return TableReply(request.type, HoldingsTable(ledger.holdings, prices_));
    case 1538:
      return TableReply(request.type, DealsTable(today ? ledger.deals : std::vector<BrokerDeal>(), date));
    case 1539: {
      // A cancellable-orders query ("stockcode" "W") lists the open orders only.
      const bool openOnly = FieldOf(request, {"stockcode"}) == "W";
      // hiddenOrders_ is capped at the number of orders, so begin() plus the count never passes
      // end(); hiding more orders than exist lists none.
      const std::vector<BrokerOrder> listed(ledger.orders.begin() + static_cast<std::ptrdiff_t>(
                                                std::min(hiddenOrders_, ledger.orders.size())),
                                            ledger.orders.end());
      const std::vector<BrokerOrder> orders = openOnly ? CancellableOrders(listed) : listed;
      return TableReply(request.type, OrdersTable(today ? orders : std::vector<BrokerOrder>(), date));
    }
    case 1544:
      return TableReply(request.type, MovementsTable(today ? ledger.movements : std::vector<BrokerMovement>(), date));
    case 1549:
      return TableReply(request.type,
                        TransfersTable(today ? ledger.transfers : std::vector<BrokerTransfer>(), ledger.banks, date));
    case 1601:
      return TableReply(request.type, Allotments(today, ledger));
    default:
      // Reached by 0x604, the only remaining type that Dispatch sends here, which gets the linked
      // banks. The banks table is not limited by the date range.
      return TableReply(request.type, BanksTable(ledger.banks));
  }
}

std::string FakeBrokerBook::Allotments(bool today, const BrokerLedger& ledger) const {
  // The whole order list goes to the table builder, which picks the subscriptions from it.
  return AllotmentsTable(today ? ledger.orders : std::vector<BrokerOrder>(), BeijingDate(Now()));
}

TradeReply FakeBrokerBook::Funds(const BrokerLedger& ledger) const {
  // The funds are valued at the book's prices, and the same funds go both into the header fields
  // and into the "EX" extension.
  const BrokerFunds funds = ledger.Funds(prices_);
  TradeReply reply = ReplyOfType(5);
  reply.fields = FundFields(funds);
  reply.trailer = FundExtension(funds);
  return reply;
}

TradeReply FakeBrokerBook::StockInformation(const BrokerRequest& request, const BrokerLedger& ledger) const {
  const std::string code = FieldOf(request, {"stockcode", "zqdm"});
  // An order view that goes off screen asks with no code to end its stock's pushes: nothing to
  // refuse, so it gets the record of no stock.
  if (code.empty()) {
    TradeReply reply = ReplyOfType(request.type);
    // A security with an empty code and zero numbers, so the reply keeps the usual layout with
    // nothing in it.
    const BrokerSecurity none{"", "", "", 0, 0, 0};
    reply.fields = StockInformationFields(none, prices_.QuoteOf(none), 0, Now() + queryClockShift_);
    return reply;
  }
  const BrokerSecurity* security = FindBrokerSecurity(code);
  // Any code the securities table does not know is refused with kRefused before a quote is asked
  // for.
  if (!security) return Refusal(request.type, kRefused, "证券代码不存在");
  const BrokerQuote quote = prices_.QuoteOf(*security);
  // "amount" 6 asks what can be sold, anything else what can be bought.
  int canTrade = 0;
  if (FieldOf(request, {"amount"}) == "6") {
    const BrokerHolding* holding = ledger.FindHolding(security->code);
    canTrade = holding ? holding->available : 0;
  } else if (security->IsNewShare()) {
    canTrade = security->maxSubscription;
  } else {
    // What can be bought is the available money over the latest price, cut down to whole hundreds.
    // Example: 10000.00 at 31.50 gives 317.46, then 3.17, then 3, so 300 shares.
    canTrade = static_cast<int>(ledger.Funds(prices_).available / quote.latest / 100) * 100;
  }
  TradeReply reply = ReplyOfType(request.type);
  reply.fields = StockInformationFields(*security, quote, canTrade, Now() + queryClockShift_);
  return reply;
}

TradeReply FakeBrokerBook::Order(const BrokerRequest& request, BrokerLedger& ledger, std::vector<TradeReply>& pushes) {
  BrokerOrder order;
  // The number is taken before the order is checked, so a refused order still uses up a contract
  // number.
  order.contract = NextNumber();
  order.code = FieldOf(request, {"zqdm", "stockcode"});
  // Only type 258 buys; Dispatch sends 259 here as a sell.
  order.buy = request.type == 258;
  order.price = NumberOf(FieldOf(request, {"wtjg", "price"}));
  order.amount = SharesOf(FieldOf(request, {"wtsl", "amount"}));
  order.holder = FieldOf(request, {"gdzh"});
  order.time = BeijingTime(Now());
  const BrokerSecurity* security = FindBrokerSecurity(order.code);
  // Reached only through Answer, which found this account by the same login, so the pointer is not
  // null here.
  const BrokerAccount& account = *FindAccount(request.account);
  // With no holder account given, the holder of the security's market is filled in. An unknown
  // code or a market with no holder leaves it empty for PlaceOrder to judge.
  if (order.holder.empty() && security) {
    const auto holder = account.holders.find(security->market);
    if (holder != account.holders.end()) order.holder = holder->second;
  }
  // An unknown security is checked against an empty quote. Any text PlaceOrder returns is the
  // refusal, and an empty one means the order was placed.
  const std::string refusal = ledger.PlaceOrder(order, security ? prices_.QuoteOf(*security) : BrokerQuote{});
  if (!refusal.empty()) return Refusal(request.type, kRefused, refusal);
  // The placed order is read as the ledger's last order, and a fill is read as its last deal.
  const BrokerOrder& placed = ledger.orders.back();
  if (placed.filled > 0) pushes.push_back(DealPush(ledger.deals.back(), std::to_string(BeijingDate(Now()))));
  TradeReply reply = ReplyOfType(request.type);
  reply.fields[kContractAt] = ZeroEnded(placed.contract);
  // A fill at once reports the deal, a subscription says it was accepted for subscription, and any
  // other order says it was accepted.
  const char* message = placed.filled > 0 ? "委托已成交" : placed.subscription ? "申购委托已受理" : "委托已受理";
  reply.fields[kOrderMessageAt] = ZeroEnded(Gb18030(message));
  return reply;
}

TradeReply FakeBrokerBook::Cancel(const BrokerRequest& request, BrokerLedger& ledger) {
  const std::string contract = FieldOf(request, {"htbh"});
  // The cancel is stamped with the broker's clock, and CancelOrder decides whether the contract
  // can be cancelled.
  const std::string refusal = ledger.CancelOrder(contract, BeijingTime(Now()));
  if (!refusal.empty()) return Refusal(request.type, kRefused, refusal);
  TradeReply reply = ReplyOfType(request.type);
  reply.fields[kCancelContractAt] = ZeroEnded(contract);
  return reply;
}

TradeReply FakeBrokerBook::Transfer(const BrokerRequest& request, const BrokerAccount& account, BrokerLedger& ledger) {
  // The fund password is checked before the bank password, so a request where both are wrong gets
  // the fund password error.
  if (FieldOf(request, {"zzmm2", "password"}) != account.fundPassword)
    return Refusal(request.type, kWrongPassword, "资金密码错误");
  if (FieldOf(request, {"yhzzmm", "zzmm1"}) != account.bankPassword)
    return Refusal(request.type, kWrongPassword, "银行密码错误");
  BrokerTransfer transfer;
  // Transfers take their reference from the same counter as order contracts, before the ledger can
  // refuse them.
  transfer.reference = NextNumber();
  // Type 11 moves money from the bank to the broker; 12 moves it back.
  transfer.toBroker = request.type == 11;
  transfer.bankCode = FieldOf(request, {"yhdm", "stockcode"});
  transfer.amount = NumberOf(FieldOf(request, {"yhzzje", "wtje"}));
  transfer.time = BeijingTime(Now());
  const std::string refusal = ledger.Transfer(transfer);
  if (!refusal.empty()) return Refusal(request.type, kRefused, refusal);
  TradeReply reply = ReplyOfType(request.type);
  reply.fields[kContractAt] = ZeroEnded(transfer.reference);
  return reply;
}

TradeReply FakeBrokerBook::ChangePassword(const BrokerRequest& request, BrokerAccount& account) const {
  // 0xF changes the communication password and 0x404 the fund password. Every other type, which
  // from Dispatch is 0x1001, changes the trade password.
  std::string* password = request.type == 0xF     ? &account.commPassword
                          : request.type == 0x404 ? &account.fundPassword
                                                  : &account.tradePassword;
  // The fund password's change also carries the old and new one in the header's places.
  if (FieldOf(request, {"ymm", "yhzzmm"}) != *password) return Refusal(request.type, kWrongPassword, "原密码错误");
  const std::string renewed = FieldOf(request, {"xmm", "new_password"});
  if (renewed.empty()) return Refusal(request.type, kRefused, "新密码不能为空");
  *password = renewed;
  return ReplyOfType(request.type);
}

TradeReply FakeBrokerBook::Command(const BrokerRequest& request, const BrokerLedger& ledger) const {
  const std::string command = FieldOf(request, {"cmd"});
  // "cx_xginfo" lists the new shares; the table does not depend on the account.
  if (command == "cx_xginfo") return CommandReply("cmd=cx_xginfo\n", NewSharesTable());
  // The new-share query of brokers that take it as a command.
  if (command == "Query_IPO")
    return CommandReply("cmd=Query_IPO\n", Allotments(CoversToday(request, BeijingDate(Now())), ledger));
  // Any other command, including a missing "cmd" field, is refused with its text added to the
  // message.
  return Refusal(request.type, kUnknownRequest, "不支持的命令 " + command);
}

}  // namespace testsupport
