/*
 * Builds the ticket's requests and reads their replies. queryStock and sendOrder each assemble an
 * ordered list of fields, and send() puts it on the active account's request, silently dropping it
 * when there is no account. read() sorts a raw response into a Reply, and readStock() turns a
 * stock reply's table into texts at the right decimals. takeStock() then fills m_stockInfo, which
 * orderMoney, canTradeFigure and localCanBuy read and partly overwrite. prepareOrder must run
 * before sendOrder, which reads only m_order and the kept extension; the price and amount locks
 * live in the configuration's "system" section.
 */
#include "Trade/OrderTicketRequester.h"

#include "Public/LeadingNumbers.h"
#include "Trade/CResponceHandle.h"
#include "Trade/CacheDataObject.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/ZichanDataModel.h"
#include "Trade/configmanager.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"
#include "Platform/InjectedOrShared.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// What orderMoney returns when it can give no total: no active account, a price priceValue
// rejects, or no market of the account for the stock.
const QString NoValue = u"- -"_s;
const QString SystemSection = u"system"_s;
// The four keys that clearLocks zeroes; priceLock and amountLock must use exactly these spellings
// for the reset to reach them.
const char* const LockKeys[] = {"WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE", "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"};
// The "amount" of a stock query: what can be bought, what can be sold.
constexpr qint64 BuyQueryAmount = 5;
constexpr qint64 SellQueryAmount = 6;
// readStock keeps the last six characters of "stockcode", so a prefix before the code is dropped
// and a shorter text is kept whole.
constexpr qsizetype CodeLength = 6;
// A reply's table is read at three decimals until the code's own are known; fees always are.
constexpr int ReplyDecimals = 3;
constexpr int FeeDecimals = 3;
// Locked amounts go in whole lots.
constexpr double AmountLot = 100;
// Read at no fewer than three decimals, and merged into the stock information only when the asking
// account's funds are found.
const char* const FeeCaptions[] = {"st_mfare", "st_afare", "st_sfare"};

// Only row 0 is read; a stock reply's figures sit in its first row.
QString cellOf(const CTradeDataTableNew& table, const char* caption)
{
    return table.GetValueByCaption(0, caption);
}

// The market's two decimal digits read as one hexadecimal byte ("11" gives 0x11). Anything else
// gives none: "0" would give a NUL, and three digits a value past one byte.
QByteArray marketByte(const std::optional<QString>& market)
{
    static const QRegularExpression digits(u"^[0-9]{1,2}$"_s);
    // The pattern admits one or two plain digits only, so toInt cannot fail here and no sign or
    // blank gets through.
    if (!market || !digits.match(*market).hasMatch())
        return QByteArray();
    const int number = market->toInt();
    if (number == 0)
        return QByteArray();
    // The tens digit becomes the high nibble: "25" gives 2*16+5 = 0x25, and "7" gives 0x07.
    return QByteArray(1, char(number / 10 * 16 + number % 10));
}

bool isPlainPositiveDecimal(const QString& text)
{
    static const QRegularExpression decimal(u"^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"_s);
    const std::optional<float> price = OrderTicketRequester::priceValue(text);
    // Accepts "12", "12." and ".5"; rejects "-1", "1e3" and " 1". "0.00" matches the pattern but
    // fails the zero test, and the text must also fit in a float.
    return decimal.match(text).hasMatch() && price && !tools::isZero(*price);
}

// Within 64 bits: a longer amount would reach the broker cut or wrapped.
bool isPositiveWholeNumber(const QString& text)
{
    static const QRegularExpression whole(u"^[0-9]+$"_s);
    bool fits = false;
    const qint64 amount = text.toLongLong(&fits);
    // toLongLong clears fits on overflow, so a 30-digit amount fails. "0" fails amount > 0, while
    // "0010" passes as 10.
    return whole.match(text).hasMatch() && fits && amount > 0;
}

bool isDigitsCode(const QString& code)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    // Both the code-length rule and the digits-only pattern must hold.
    return tools::isValidCodeLen(code) && digits.match(code).hasMatch();
}

QString lockKey(bool buying, const char* buyKey, const char* sellKey)
{
    return QString::fromLatin1(buying ? buyKey : sellKey);
}

} // namespace

QString OrderTicketRequester::StockReply::cell(const QString& caption) const
{
    // The caption goes through Latin-1, and the cell comes from the copy kept at three decimals.
    return cellOf(*table, caption.toLatin1().constData());
}

OrderTicketRequester::OrderTicketRequester(Receiver receiver, Collaborators collaborators)
    : m_receiver(std::move(receiver))
    , m_with(collaborators)
{
}

const configmanager& OrderTicketRequester::config() const
{
    return injectedOrShared(m_with.config, &configmanager::shareInstance);
}

// ---- Requests

bool OrderTicketRequester::queryStock(const QString& code, const std::optional<QString>& price, bool buying,
                                      const std::optional<QString>& market)
{
    std::vector<Field> fields{{TradeFieldKey::ReqType, qint64(TradeReqType::StockQuery)},
                              {TradeFieldKey::StockCode, code}};
    if (!price) {
        fields.push_back({TradeFieldKey::InputCode, u"1"_s});
    } else if (isPriceGiven(*price)) {
        // The guard compares only the price with the last query's, before m_query is overwritten.
        // A price that is empty or zero takes neither branch: the query goes out with no price
        // field and is still remembered.
        if (m_query.price == price)
            return false;
        fields.push_back({TradeFieldKey::Price, *price});
        fields.push_back({TradeFieldKey::OrderPrice, *price});
    }
    // Set before send(), which returns silently without an account, so the query is remembered
    // either way.
    m_query = {code, price};
    fields.push_back({TradeFieldKey::Amount, buying ? BuyQueryAmount : SellQueryAmount});
    // Empty when no market is given or it is rejected; the field is still sent under both keys.
    const QByteArray marketCode = marketByte(market);
    fields.push_back({TradeFieldKey::MarketId, marketCode});
    fields.push_back({TradeFieldKey::MarketCode, marketCode});
    // Stock queries ask for pushes; orders do not.
    send(true, fields);
    return true;
}

void OrderTicketRequester::prepareOrder(const QString& code, const QString& price, const QString& amount,
                                        quint8 codeType, bool buying)
{
    // Both texts are empty when there is no active account.
    const auto [setCode, holder] = accountMarketOf(code, codeType);
    // Cleared first, so no field of an earlier order survives into this one.
    m_order.resetData();
    m_order.setStrCode(code);
    m_order.setStrAmount(amount);
    m_order.setStrPrice(price);
    m_order.setStrGdzh(tools::isNilOrEmpty(holder) ? u""_s : holder);
    m_order.setStrSetCode(setCode);
    m_order.setNReqType(buying ? TradeReqType::BuyOrder : TradeReqType::SellOrder);
}

void OrderTicketRequester::sendOrder(const std::optional<QString>& flag)
{
    // Each value goes under both of its keys, and Interact is always "1".
    std::vector<Field> fields{{TradeFieldKey::StockCode, m_order.strCode()},
                              {TradeFieldKey::SecurityCode, m_order.strCode()},
                              {TradeFieldKey::MarketCode, m_order.strSetCode()},
                              {TradeFieldKey::MarketId, m_order.strSetCode()},
                              {TradeFieldKey::Amount, m_order.strAmount()},
                              {TradeFieldKey::OrderAmount, m_order.strAmount()},
                              {TradeFieldKey::Price, m_order.strPrice()},
                              {TradeFieldKey::OrderPrice, m_order.strPrice()},
                              {TradeFieldKey::HolderAccount, m_order.strGdzh()},
                              {TradeFieldKey::ReqType, m_order.nReqType()},
                              {TradeFieldKey::Interact, u"1"_s}};
    // Only a repeat after the broker's question carries Confirm and the flag.
    if (flag) {
        fields.push_back({TradeFieldKey::Confirm, u"1"_s});
        fields.push_back({TradeFieldKey::Flag, *flag});
    }
    const QString promptFlag = QString::fromLatin1(TradeFieldKey::PromptFlag);
    // The prompt flag comes from the "extend_data" that takeStock kept from the first reply.
    if (m_stockExtension && m_stockExtension->contains(promptFlag))
        fields.push_back({TradeFieldKey::PromptFlag, m_stockExtension->value(promptFlag)});
    send(false, fields);
}

// ---- Replies

OrderTicketRequester::Reply OrderTicketRequester::read(CTradeResponse& response)
{
    // Returned as it is, with kind Other and type 0, when the response has no reply packet.
    Reply read;
    const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
    if (!reply)
        return read;
    read.type = reply->GetReplyType();
    read.isOrder = TradeReqType::isOrder(read.type);
    const CTradeRequestData* request = CResponceHandle::requestOf(response);
    // On an error, the extension's retmsg wins over "errormsg" when it is not empty. The failed
    // order is rebuilt from the request's own fields, not from m_order.
    if (CResponceHandle::hasError(*reply)) {
        CResponceHandle::traceFailedReply(*reply);
        read.kind = Reply::Failure;
        read.extendData = StockQueryExtension::itemsOf(replyText(*reply, TradeFieldKey::ReplyExtendData));
        const QString retmsg =
            read.extendData ? read.extendData->value(QString::fromLatin1(TradeFieldKey::ExtendMessage)) : QString();
        read.message = tools::isNilOrEmpty(retmsg) ? replyText(*reply, TradeFieldKey::ReplyErrorMessage) : retmsg;
        read.failedOrder.setStrCode(CResponceHandle::requestField(request, TradeFieldKey::SecurityCode));
        read.failedOrder.setStrAmount(CResponceHandle::requestField(request, TradeFieldKey::OrderAmount));
        read.failedOrder.setStrPrice(CResponceHandle::requestField(request, TradeFieldKey::OrderPrice));
        read.failedOrder.setNReqType(read.type);
        return read;
    }
    if (read.isOrder) {
        read.kind = Reply::OrderAccepted;
        read.contract = replyText(*reply, TradeFieldKey::ContractNumber);
        return read;
    }
    // Replies that are neither errors, orders nor stock queries come back as Other with only type
    // and isOrder set.
    if (read.type != TradeReqType::StockQuery)
        return read;
    read.kind = Reply::StockInformation;
    // Kept so that takeStock can find the asking account even after the active one has changed.
    read.fundAccount = CResponceHandle::requestField(request, TradeFieldKey::FundAccount);
    read.uniqueId = CResponceHandle::requestField(request, TradeFieldKey::BrokerId);
    read.requestPrice = CResponceHandle::requestField(request, TradeFieldKey::OrderPrice);
    return read;
}

OrderTicketRequester::StockReply OrderTicketRequester::readStock(const CTradeReplyData& reply) const
{
    StockReply read;
    read.table->CopyFrom(reply.GetTable());
    // This copy stays at three decimals for the five-level panel and for cell().
    read.table->SetAllColumDecimal(ReplyDecimals);
    read.code = read.cell(u"stockcode"_s).right(CodeLength);
    read.market = read.cell(u"st_type"_s);
    read.push = replyText(reply, TradeFieldKey::ReplyPush) == u"1"_s;
    read.serverFigure = read.cell(u"canbuy"_s);
    read.extension = StockQueryExtension::read(replyText(reply, TradeFieldKey::ReplyExtendData),
                                               replyText(reply, TradeFieldKey::ReplyServerExtendData));

    CTradeDataTableNew table;
    table.CopyFrom(reply.GetTable());
    // A second copy of the table is read at the code's own decimals. With 2 decimals the fees are
    // read at 3 and the prices at 2; with 4, both are read at 4.
    read.decimals = tools::getCodeDecimal(read.code, &config());
    table.SetAllColumDecimal(std::max(read.decimals, FeeDecimals));
    for (const char* caption : FeeCaptions)
        read.fees.insert(QString::fromLatin1(caption), cellOf(table, caption));
    // The fees must be read before this narrows the decimals back to the code's.
    table.SetAllColumDecimal(read.decimals);
    read.name = cellOf(table, "stockname");
    read.upLimit = cellOf(table, "st_up_limit");
    read.downLimit = cellOf(table, "st_down_limit");
    read.openPrice = cellOf(table, "st_open");
    read.sellUnit = cellOf(table, "st_xsdw");
    read.buyUnit = cellOf(table, "st_mrdw");
    return read;
}

void OrderTicketRequester::noteDefaultPrice(const StockReply& reply, bool buying)
{
    // Only a buy whose reply is not a push and carries "canbuy" changes the remembered query.
    if (tools::isNilOrEmpty(reply.serverFigure) || reply.push || !buying)
        return;
    const QString price = defaultPrice(*reply.table, true);
    if (!tools::isNilOrEmpty(price))
        m_query.price = price;
}

QString OrderTicketRequester::defaultPrice(const CTradeDataTableNew& table, bool isBuy)
{
    // A buy looks first at "mcjw1", a sell at "mrjw1": the opposite side's best level. Each
    // caption is tried in turn until one is neither empty nor zero.
    for (const char* caption : {isBuy ? "mcjw1" : "mrjw1", "st_price", "st_pclose", "st_open"}) {
        const QString price = cellOf(table, caption);
        if (isPriceGiven(price))
            return price;
    }
    // Reached when all four are empty or zero, so "0.000" or "" can be returned.
    return cellOf(table, "st_open");
}

// ---- Stock information

void OrderTicketRequester::takeStock(const StockReply& reply, const QString& price, const Reply& query)
{
    // Cleared so nothing of the previous stock remains; "price" is the one on screen, not the
    // reply's.
    m_stockInfo.clear();
    m_stockInfo.insert(u"stockcode"_s, reply.code);
    m_stockInfo.insert(u"st_type"_s, reply.market);
    m_stockInfo.insert(u"st_xsdw"_s, reply.sellUnit);
    m_stockInfo.insert(u"st_mrdw"_s, reply.buyUnit);
    m_stockInfo.insert(u"price"_s, price);
    // Only the first reply's extension is kept, until reset().
    if (!m_stockExtension)
        m_stockExtension = reply.extension.extendData;
    // The extension's name is used only when the table has none.
    if (reply.extension.name && tools::isNilOrEmpty(reply.name))
        m_stockInfo.insert(u"StockName"_s, *reply.extension.name);
    if (reply.extension.typeName)
        m_stockInfo.insert(u"s_typename"_s, *reply.extension.typeName);
    // The market text is read as hexadecimal. Debt codes store their opening price as "gzlx",
    // blanked when it is negative.
    if (tools::isDebt(reply.code, int(tools::getStringHex(reply.market)), &config()))
        m_stockInfo.insert(u"gzlx"_s, reply.openPrice.toDouble() >= 0 ? reply.openPrice : u""_s);
    // The funds of the account that asked, which may no longer be the active one.
    if (const std::optional<QString> funds = availableFundsOf(query.fundAccount, query.uniqueId)) {
        // Without the asking account, neither the funds nor the fees are stored.
        m_stockInfo.insert(u"kyje"_s, *funds);
        m_stockInfo.insert(reply.fees);
    }
}

void OrderTicketRequester::reset()
{
    // The kept extension goes too, so the next takeStock takes a fresh one.
    m_order.resetData();
    m_stockInfo.clear();
    m_stockExtension.reset();
}

bool OrderTicketRequester::computesCanBuy(const StockReply& reply, bool buying) const
{
    // The same condition as noteDefaultPrice: when the broker's buy figure is used, nothing is
    // computed here.
    if (!tools::isNilOrEmpty(reply.serverFigure) && !reply.push && buying)
        return false;
    return tools::isCodeCalcZdkm(reply.code, &config()) && hasAccountMarket(reply.code, reply.market);
}

bool OrderTicketRequester::hasAccountMarket(const QString& code, const QString& market) const
{
    // An empty market code means either no active account or no market of it for this code.
    return !accountMarketOf(code, quint8(tools::getStringHex(market))).first.isEmpty();
}

// ---- Rules

OrderTicketRequester::InputFault OrderTicketRequester::check(const weituoParam& order)
{
    // Code, then price, then amount; only the first failure is reported.
    if (!isDigitsCode(order.strCode()))
        return InputFault::Code;
    if (!isPlainPositiveDecimal(order.strPrice()))
        return InputFault::Price;
    if (!isPositiveWholeNumber(order.strAmount()))
        return InputFault::Amount;
    return InputFault::None;
}

std::optional<float> OrderTicketRequester::priceValue(const QString& text)
{
    bool isNumber = false;
    // "1e39" parses but exceeds the float maximum, and "inf" or "nan" fail isfinite; all three
    // give nullopt.
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || std::abs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(value);
}

bool OrderTicketRequester::isPriceGiven(const QString& price)
{
    // "abc" reads as 0, so it counts as not given, just like "0.00".
    return !tools::isNilOrEmpty(price) && !tools::isZero(price.toDouble());
}

QString OrderTicketRequester::orderMoney(const QString& price, const QString& amount, bool buying)
{
    // The price is stored only when stock information exists, so countMoney and a later
    // localCanBuy see it.
    if (!tools::isNilOrEmpty(price) && !m_stockInfo.isEmpty())
        m_stockInfo.insert(u"price"_s, price);
    // A price no order can carry has no total either.
    if (!activeAccount() || (!price.isEmpty() && !priceValue(price)))
        return NoValue;
    const QString code = m_stockInfo.value(u"stockcode"_s).toString();
    if (!hasAccountMarket(code, m_stockInfo.value(u"st_type"_s).toString()))
        return NoValue;
    // A non-numeric or overflowing amount reads as 0, giving "0.000".
    const qint64 shares = amount.toLongLong();
    const double money = shares != 0 ? tools::countMoney(m_stockInfo, double(shares), buying, false, &config()) : 0;
    return QString::asprintf("%.3f", money);
}

QString OrderTicketRequester::canTradeFigure(const QString& serverFigure, const QString& code, bool buying,
                                             bool& localCalc)
{
    // A sell shows the broker's figure unless it is empty or starts with zero; then it shows the
    // holding's available amount, which is "0" without an account.
    if (!buying) {
        if (!tools::isNilOrEmpty(serverFigure) && !tools::isZero(leadingNumber(serverFigure)))
            return serverFigure;
        return availableAmountOf(code);
    }
    // A buy not computed here passes the broker's figure through unchanged.
    if (!localCalc)
        return serverFigure;
    const QString local = QString::asprintf("%.0f", tools::countCanBuy(m_stockInfo, &config()));
    // With the broker saying "1200股" and the local figure "1200", the leading integers agree: the
    // broker's text is kept and localCalc cleared. Otherwise the local figure is used and marked.
    if (!tools::isNilOrEmpty(serverFigure) && leadingInteger(serverFigure) == leadingInteger(local)) {
        localCalc = false;
        return serverFigure;
    }
    m_stockInfo.insert(u"local_calc_canbuy"_s, u"1"_s);
    return local;
}

QString OrderTicketRequester::localCanBuy(const QString& price)
{
    // As in orderMoney, the price is written only into existing stock information.
    if (!m_stockInfo.isEmpty())
        m_stockInfo.insert(u"price"_s, price);
    return QString::asprintf("%.0f", tools::countCanBuy(m_stockInfo, &config()));
}

QString OrderTicketRequester::amountTip(const QVariantMap& stockInfo, const QString& canBuy, bool localCalc,
                                         bool buying) const
{
    if (stockInfo.isEmpty())
        return QString();
    const qint64 buyUnit = leadingInteger(stockInfo.value(u"st_mrdw"_s).toString());
    QString unit = u"手"_s;
    // A buying unit of 1 is shown as 张 or 股 by the code's rule; any other unit shows 手.
    if (buyUnit == 1) {
        const QString code = stockInfo.value(u"stockcode"_s).toString();
        const qint64 codeType = tools::getStringHex(stockInfo.value(u"st_type"_s).toString());
        unit = tools::isShowZhang(code, int(codeType), &config()) ? u"张"_s : u"股"_s;
    }
    // For a sell, the figure is labelled as the available balance.
    if (!buying)
        return u"可用余额:%1"_s.arg(canBuy);
    if (localCalc)
        return u"参考可买(%1):%2"_s.arg(unit, canBuy);
    // With canBuy "1250" and a buying unit of 100, the tip shows 12. A unit of 0 leaves the text
    // as it is, which avoids a division by zero.
    QString lots = canBuy;
    if (buyUnit != 0) {
        const qint64 figure = leadingInteger(canBuy);
        // The one quotient that leaves the 64-bit range.
        const bool overflows = buyUnit == -1 && figure == std::numeric_limits<qint64>::min();
        lots = QString::number(overflows ? std::numeric_limits<qint64>::max() : figure / buyUnit);
    }
    return u"可买(%1):%2"_s.arg(unit, lots);
}

QString OrderTicketRequester::secondPiece(const QString& text, const QString& separator)
{
    if (text.isNull())
        return u""_s;
    if (separator.isNull())
        return text;
    if (separator.isEmpty())
        return u""_s;
    const QStringList pieces = text.split(separator);
    // "a|b|c" split at "|" gives "b"; "abc" has no second piece and gives "".
    return pieces.size() > 1 ? pieces.at(1) : u""_s;
}

// ---- Locks

qint64 OrderTicketRequester::priceLock(bool buying) const
{
    // 0, the default, means no lock.
    return config().GetConfigValue(SystemSection, lockKey(buying, "WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE"), 0u);
}

void OrderTicketRequester::setPriceLock(bool buying, qint64 index) const
{
    config().SetConfigValue(SystemSection, lockKey(buying, "WT_BUY_LOCKPRICE", "WT_SELL_LOCKPRICE"), quint32(index));
}

qint64 OrderTicketRequester::amountLock(bool buying) const
{
    // The amount keys are spelled "Buy"/"Sell" in mixed case, unlike the price keys.
    return config().GetConfigValue(SystemSection, lockKey(buying, "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"), 0u);
}

void OrderTicketRequester::setAmountLock(bool buying, qint64 index) const
{
    config().SetConfigValue(SystemSection, lockKey(buying, "WT_Buy_LOCKAMOUNT", "WT_Sell_LOCKAMOUNT"),
                            quint32(index));
}

void OrderTicketRequester::clearLocks() const
{
    // All four lock keys are reset to 0.
    for (const char* key : LockKeys)
        config().SetConfigValue(SystemSection, QString::fromLatin1(key), 0u);
}

QString OrderTicketRequester::lockPriceCaption(qint64 index, bool buying)
{
    // Index 0 has no caption; for example, buying at index 2 reads "mcjw2".
    if (index == 0)
        return QString();
    if (index == LimitPriceLock)
        return buying ? u"st_up_limit"_s : u"st_down_limit"_s;
    return (buying ? u"mcjw%1"_s : u"mrjw%1"_s).arg(index);
}

double OrderTicketRequester::lockShare(qint64 index)
{
    // Index 2 gives 0.5 and 3 gives about 0.333; 0 returns 0 rather than dividing.
    return index == 0 ? 0 : 1.0 / double(index);
}

// A figure past any sensible count still writes as a number, never through an overflowing
// integer.
QString OrderTicketRequester::lockedAmount(const QString& canBuy, const QString& amountText, bool buying) const
{
    const qint64 lock = amountLock(buying);
    if (lock == 0)
        return amountText;
    // With canBuy "1250" and lock 2, the share is 625, which cuts to 6 whole lots and gives "600".
    // With lock 4 and "300", the share is 75, which gives "0".
    const double share = lockShare(lock) * leadingNumber(canBuy);
    // An empty or zero figure gives an empty amount, not "0".
    if (tools::isZero(share))
        return QString();
    return QString::asprintf("%.0f", std::trunc(share / AmountLot) * AmountLot);
}

// ---- The account

std::shared_ptr<UserModel> OrderTicketRequester::activeAccount() const
{
    const UserManager& users = injectedOrShared(m_with.users, &UserManager::shareInstance);
    return users.getActiveUser();
}

std::pair<QString, QString> OrderTicketRequester::accountMarketOf(const QString& code, quint8 codeType) const
{
    const std::shared_ptr<UserModel> account = activeAccount();
    if (!account)
        return {};
    // details is held to the end of the function, covering both reads of the user info.
    const auto details = account->lockUserInfo();
    const QString setCode = account->getUserInfo().getSetCodeByStockCode(code, codeType);
    return {setCode, account->getUserInfo().getGdzhBySetCode(setCode)};
}

std::optional<QString> OrderTicketRequester::availableFundsOf(const QString& fundAccount,
                                                              const QString& uniqueId) const
{
    const UserManager& users = injectedOrShared(m_with.users, &UserManager::shareInstance);
    // The account is found by its fund account and broker id, not taken as the active one; nullopt
    // when it is gone.
    const std::shared_ptr<UserModel> asker = users.findUserByZjzh(fundAccount, uniqueId);
    if (!asker)
        return std::nullopt;
    const auto details = asker->lockUserInfo();
    return asker->getUserInfo().zichanData().strKyje();
}

QString OrderTicketRequester::availableAmountOf(const QString& code) const
{
    const std::shared_ptr<UserModel> account = activeAccount();
    return account ? account->getCacheDataObject().getChiCangKyslWithCode(code) : u"0"_s;
}

void OrderTicketRequester::send(bool push, const std::vector<Field>& fields) const
{
    // Without an active account the request is dropped without notice.
    const std::shared_ptr<UserModel> account = activeAccount();
    if (!account)
        return;
    TradeRequest request(m_with.users);
    // Requests carry instance id 0 when the receiver gives no function.
    request.setNsInsid(m_receiver.instanceId ? m_receiver.instanceId() : 0);
    request.setDelegate(m_receiver.dispatch);
    request.setBNeedPush(push);
    for (const Field& field : fields) {
        // A QString goes as text and a qint64 as an integer. A QByteArray goes as a C string, so
        // an empty one sends an empty string; this is also why marketByte never yields a zero
        // byte.
        if (const auto* text = std::get_if<QString>(&field.value))
            request.setRequestParamStr(field.key, *text);
        else if (const auto* number = std::get_if<qint64>(&field.value))
            request.setRequestParamInteger(field.key, *number);
        else
            request.setRequestParamStr(field.key, std::get<QByteArray>(field.value).constData());
    }
    account->sendRequest(&request);
}
