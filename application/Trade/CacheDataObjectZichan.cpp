// The quote-driven figures of CacheDataObject: today's profit, the revaluation of the holdings
// and the asset totals.
#include "Trade/CacheDataObject.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/CustomInfo.h"
#include "Public/LeadingNumbers.h"
#include "Public/QVTools.h"
#include "Trade/CStockData.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/JYChangeQuotaDataToTradeModel.h"
#include "Trade/SafeTradeDataTableWrapper.h"
#include "Trade/TradeAccount.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/UserInfoModel.h"
#include "Trade/tools.h"

#include <cmath>
#include <optional>

namespace {

using Item = JYQuotaStockInfoItemToTradeModel;
using StockInfoDic = JYChangeQuotaDataToTradeModelDelegate::StockInfoDic;
// Code to the quantity bought today.
using Purchases = QHash<QString, qint64>;

// The stock key gives the market a row must agree with.
const QList<int> TodayYingkuiDataItems{QuoteDataTypeIds::StockKey, QuoteDataTypeIds::LatestPrice,
                                       QuoteDataTypeIds::PreviousClose};

// All money sums and differences in these figures go through these two helpers at nine decimals,
// so the deals, holdings and totals passes round the same way.
double add9(double a, double b)
{
    return tools::addForFrontNumber(a, b, 9);
}

double sub9(double a, double b)
{
    return tools::subForFrontNumber(a, b, 9);
}

// The number a text starts with (0 for none); nothing for the no-value mark.
std::optional<double> valueOf(const QString& text)
{
    const double value = leadingNumber(text);
    return QVTools::isAbnormalNumber(value) ? std::nullopt : std::optional(value);
}

// A usable text's number; nothing for an empty text or the no-value mark.
std::optional<double> usableValueOf(const QString& text)
{
    return tools::isNilOrEmpty(text) ? std::nullopt : valueOf(text);
}

// Missing or negative values become 0, which the callers' "<= 0" checks then skip, so a bad price
// or close drops the row instead of turning its profit negative.
double positiveOrZero(const std::optional<double>& value)
{
    return value && *value > 0 ? *value : 0;
}

QString cell(const CTradeDataTableNew& table, int row, long columnId)
{
    return table.GetValueByWtId(row, columnId);
}

bool hasColumn(const CTradeDataTableNew& table, long columnId)
{
    return table.GetColumnIndexById(static_cast<unsigned int>(columnId)) >= 0;
}

// A no-value result is not written, so the cell keeps its earlier text.
void setNumber(CTradeDataTableNew& table, int row, long columnId, double value)
{
    if (QVTools::isAbnormalNumber(value))
        return;
    pendrel::CTLValue number;
    number.SetDouble(value);
    table.SetValue(row, table.GetColumnIndexById(static_cast<unsigned int>(columnId)), number);
}

// The column's sum; nothing without the column or with a cell that has no value.
std::optional<double> sumOf(CTradeDataTableNew& table, long columnId)
{
    const int column = table.GetColumnIndexById(static_cast<unsigned int>(columnId));
    if (column < 0)
        return std::nullopt;
    CStockData data;
    table.VisitColumn(column, pendrel::TLValueVisitor(&data, &CStockData::funcSum));
    // One cell without a value voids the whole sum, so a total is never built from only some of
    // the rows.
    return data.missing() ? std::nullopt : std::optional(data.sum());
}

void setMoney(ZichanDataModel& model, void (ZichanDataModel::*set)(const QString&), const std::optional<double>& money)
{
    // Two decimals: 1234.5 is written as "1234.50".
    if (money && !QVTools::isAbnormalNumber(*money))
        (model.*set)(QString::asprintf("%.2f", *money));
}

// Quotes are kept by code alone: a row takes one only when its market is the row's market.
bool marketAgrees(const QString& marketName, const QString& quoteMarket, const configmanager* config)
{
    // A row without a market name takes any quote of its code.
    if (tools::isNilOrEmpty(marketName))
        return true;
    switch (tools::getCodeTypeByScmc(marketName, config)) {
    case tools::ShanghaiBit:
        return quoteMarket.contains(QLatin1String("USHA"));
    case tools::ShenzhenBit:
        return quoteMarket.contains(QLatin1String("USZA"));
    default:
        // Other markets never agree, so their rows are left out of every figure.
        return false;
    }
}

// The quote of the row's code when the row counts: a six-character code with a Shanghai or
// Shenzhen A-share quote of the row's market.
const Item* quoteOfRow(const StockInfoDic& stocks, const CTradeDataTableNew& table, int row,
                       const configmanager* config)
{
    const QString code = cell(table, row, TradeColumnId::StockCode);
    if (tools::isNilOrEmpty(code) || !tools::isValidCodeLen(code))
        return nullptr;
    // The lookup is by code alone, so the market check below keeps out a quote for the same code
    // in another market.
    const auto found = stocks.constFind(code);
    if (found == stocks.cend() || !tools::isStockNeedCaclZichanWithQuotaMarket(found->strStockMarket())
        || !marketAgrees(cell(table, row, TradeColumnId::MarketName), found->strStockMarket(), config))
        return nullptr;
    return &*found;
}

struct DealsParts
{
    double purchase = 0;
    double sale = 0;
    Purchases purchases;
};

// Purchases gain from their price to the latest, sales from the previous close to their price.
DealsParts dealsPass(const CTradeDataTableNew& deals, const StockInfoDic& stocks, const configmanager* config)
{
    DealsParts parts;
    for (int row = 0; row < deals.GetRowCount(); ++row) {
        const Item* quote = quoteOfRow(stocks, deals, row, config);
        const QString side = cell(deals, row, TradeColumnId::SideText);
        // A side text containing 撤 never counts; one containing 卖 counts as a sale, and any other
        // as a purchase.
        if (!quote || side.contains(u'撤'))
            continue;
        const double last = positiveOrZero(valueOf(quote->strXinjia()));
        const double previous = positiveOrZero(valueOf(quote->strZuoshou()));
        // Taken by size, so a quantity signed by side counts the same.
        const qint64 quantity = std::abs(leadingInteger(cell(deals, row, TradeColumnId::DealQuantity)));
        const double price = positiveOrZero(valueOf(cell(deals, row, TradeColumnId::DealPrice)));
        // A row missing any of the four numbers adds nothing, and a purchase skipped here is also
        // not taken off the held quantity.
        if (last <= 0 || previous <= 0 || quantity <= 0 || price <= 0)
            continue;
        if (side.contains(u'卖')) {
            // Example: 200 sold at 9.80 with a previous close of 9.50 adds 200 × 0.30 = 60; 100
            // bought at 10.00 with a latest of 10.50 adds 100 × 0.50 = 50.
            parts.sale = add9(parts.sale, double(quantity) * sub9(price, previous));
        } else {
            parts.purchase = add9(parts.purchase, double(quantity) * sub9(last, price));
            // Today's bought quantity per code, so holdingsPass does not count those shares again
            // from the previous close.
            parts.purchases[cell(deals, row, TradeColumnId::StockCode)] += quantity;
        }
    }
    return parts;
}

// Holdings not bought today gain from the previous close to the latest.
double holdingsPass(const CTradeDataTableNew& holdings, const StockInfoDic& stocks, const Purchases& purchases,
                    const configmanager* config)
{
    double part = 0;
    for (int row = 0; row < holdings.GetRowCount(); ++row) {
        const Item* quote = quoteOfRow(stocks, holdings, row, config);
        if (!quote)
            continue;
        const double last = positiveOrZero(valueOf(quote->strXinjia()));
        const double previous = positiveOrZero(valueOf(quote->strZuoshou()));
        QString held = cell(holdings, row, TradeColumnId::TodayHoldingQuantity);
        if (tools::isNilOrEmpty(held))
            held = cell(holdings, row, TradeColumnId::HoldingQuantity);
        // Example: 500 held, 100 of them bought today, previous close 10.00, latest 10.20 gives
        // 400 × 0.20 = 80. Purchases are keyed by code alone, and a row with nothing left after
        // them adds nothing.
        const qint64 quantity = leadingInteger(held) - purchases.value(cell(holdings, row, TradeColumnId::StockCode));
        if (previous > 0 && last > 0 && quantity > 0)
            part = add9(part, double(quantity) * sub9(last, previous));
    }
    return part;
}

// The floating profit grows with the market value; the ratio with the profit. A profit of zero
// has no ratio to scale: the ratio cell is left as it was.
void revalueProfit(CTradeDataTableNew& holdings, int row, double ratio)
{
    // Called before revalue scales the market value, so this is still the old value and
    // marketValue × ratio is its change: profit 100, market value 1000, ratio 0.1 gives 200.
    const std::optional<double> profit = valueOf(cell(holdings, row, TradeColumnId::FloatingProfit));
    const std::optional<double> marketValue = valueOf(cell(holdings, row, TradeColumnId::MarketValue));
    if (!profit || !marketValue || *marketValue <= 0)
        return;
    const double newProfit = add9(*profit, *marketValue * ratio);
    setNumber(holdings, row, TradeColumnId::FloatingProfit, newProfit);
    if (!hasColumn(holdings, TradeColumnId::ProfitRatioPercent))
        return;
    const std::optional<double> percent = valueOf(cell(holdings, row, TradeColumnId::ProfitRatioPercent));
    if (!percent || tools::isZero(*percent * 0.01) || tools::isZero(*profit))
        return;
    // The percent scales with the profit: 5 at a profit of 100 becomes 5 × 0.01 / 100 × 200 × 100
    // = 10 at 200.
    setNumber(holdings, row, TradeColumnId::ProfitRatioPercent, *percent * 0.01 / *profit * newProfit * 100);
}

// Each counted row at its latest price; the change of the market value, nothing without rows or
// quotes.
std::optional<double> revalue(CTradeDataTableNew& holdings, const StockInfoDic& stocks, const configmanager* config)
{
    // Nothing rather than zero, so the caller keeps its earlier move.
    if (holdings.GetRowCount() == 0 || stocks.isEmpty())
        return std::nullopt;
    double change = 0;
    for (int row = 0; row < holdings.GetRowCount(); ++row) {
        const Item* quote = quoteOfRow(stocks, holdings, row, config);
        if (!quote)
            continue;
        const std::optional<double> latest = usableValueOf(quote->strXinjia());
        const std::optional<double> old = usableValueOf(cell(holdings, row, TradeColumnId::CurrentPrice));
        // A missing or zero price gives no ratio; such a row keeps all its figures.
        if (!latest || !old || tools::isZero(*latest) || tools::isZero(*old))
            continue;
        // Example: old 10.00 and latest 11.00 give 0.1; a market value of 1000 becomes 1100 and
        // the change grows by 100.
        const double ratio = sub9(*latest, *old) / *old;
        // The profit goes first because revalueProfit reads the market value before it is scaled
        // below.
        if (hasColumn(holdings, TradeColumnId::FloatingProfit) && *old > 0 && *latest > 0)
            revalueProfit(holdings, row, ratio);
        setNumber(holdings, row, TradeColumnId::CurrentPrice, *latest);
        const std::optional<double> marketValue = valueOf(cell(holdings, row, TradeColumnId::MarketValue));
        if (hasColumn(holdings, TradeColumnId::MarketValue) && marketValue) {
            const double newMarketValue = (ratio + 1) * *marketValue;
            setNumber(holdings, row, TradeColumnId::MarketValue, newMarketValue);
            change = add9(change, sub9(newMarketValue, *marketValue));
        }
    }
    // 0 when there are rows and quotes but no row counted, so the caller's move is then reset to
    // 0.
    return change;
}

struct HoldingsSums
{
    std::optional<double> marketValue;
    std::optional<double> floatingProfit;
};

} // namespace

void CacheDataObject::setNeedRefreshQuotaData(bool needRefresh)
{
    // Showing asks for quotes afresh; hiding only stops the pushes, and the bridge and the latest
    // quotes stay.
    if (needRefresh)
        requestQuotaDataForCalcTodayYingkui();
    else if (m_jyChangeQuotaDataToTradeModel)
        m_jyChangeQuotaDataToTradeModel->stopPushQuotaData();
}

JYChangeQuotaDataToTradeModel& CacheDataObject::quoteBridge()
{
    // Created on first need; the cache is set as its delegate, which is how quote answers come
    // back to receiveNowQuotaData.
    if (!m_jyChangeQuotaDataToTradeModel) {
        m_jyChangeQuotaDataToTradeModel = std::make_unique<JYChangeQuotaDataToTradeModel>(
            JYChangeQuotaDataToTradeModel::Collaborators{m_with.quoteService, m_with.pushPool, m_with.config});
        m_jyChangeQuotaDataToTradeModel->setDelegate(this);
    }
    return *m_jyChangeQuotaDataToTradeModel;
}

bool CacheDataObject::NeedCalcYingkuiByMarket(const QString& marketName) const
{
    if (tools::isNilOrEmpty(marketName))
        return true;
    const qint8 codeType = tools::getCodeTypeByScmc(marketName, m_with.config);
    return codeType == tools::ShanghaiBit || codeType == tools::ShenzhenBit;
}

void CacheDataObject::requestQuotaDataForCalcTodayYingkui()
{
    const Wrapper deals = todayProfitDealsTable();
    const Wrapper holdings = holdingsTable();
    if (!deals || !holdings)
        return;
    const QVariant codes = holdings->visitTableDataWithParam({}, [this](CTradeDataTableNew& table, const QVariant&) {
        // An empty holdings table gives an invalid variant, and today's profit is then written as
        // 0.00 below. Otherwise each code goes in once, and only for rows whose market is empty,
        // Shanghai or Shenzhen and whose code has a usable length.
        if (table.GetRowCount() == 0)
            return QVariant();
        QStringList held;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const QString code = cell(table, row, TradeColumnId::StockCode);
            if (NeedCalcYingkuiByMarket(cell(table, row, TradeColumnId::MarketName)) && !tools::isNilOrEmpty(code)
                && tools::isValidCodeLen(code) && !held.contains(code))
                held.append(code);
        }
        return QVariant(held);
    });
    if (codes.isValid())
        quoteBridge().requestNowQueryDataItems(TodayYingkuiDataItems, codes.toStringList(), true);
    else if (const std::shared_ptr<TradeAccount> account = aUserModel())
        writeTodayYingkui(account, 0);
}

void CacheDataObject::receiveNowQuotaData(const StockInfoDic& stocks, bool /*isPush*/)
{
    // An empty answer is ignored, so the latest quotes and the figures stay as they were.
    if (stocks.isEmpty())
        return;
    // Kept so that a fresh holdings table can be revalued at once in takeFreshHoldings without
    // waiting for the next quote.
    m_latestQuotes = stocks;
    calcTodayYingkuiWithStockInfoDic(stocks);
    if (customInfo().getBooleanValueOfKey(QStringLiteral("CALC_ZICHAN"), true))
        calcZichanToTbChicangWithNewPriceDic(stocks);
}

void CacheDataObject::calcTodayYingkuiWithStockInfoDic(const StockInfoDic& stocks)
{
    const std::shared_ptr<TradeAccount> account = aUserModel();
    const Wrapper deals = todayProfitDealsTable();
    const Wrapper holdings = holdingsTable();
    // Either table alone is enough; a missing one adds nothing.
    if (!account || stocks.isEmpty() || (!deals && !holdings))
        return;
    DealsParts dealsParts;
    if (deals) {
        deals->visitTableDataWithParam({}, [&](CTradeDataTableNew& table, const QVariant&) {
            dealsParts = dealsPass(table, stocks, m_with.config);
            return QVariant();
        });
    }
    double holdingPart = 0;
    // Deals go first because their purchases are taken off the held quantities.
    if (holdings) {
        holdings->visitTableDataWithParam({}, [&](CTradeDataTableNew& table, const QVariant&) {
            holdingPart = holdingsPass(table, stocks, dealsParts.purchases, m_with.config);
            return QVariant();
        });
    }
    writeTodayYingkui(account, add9(add9(dealsParts.purchase, dealsParts.sale), holdingPart));
}

void CacheDataObject::writeTodayYingkui(const std::shared_ptr<TradeAccount>& account, double profit)
{
    {
        const auto details = account->lockUserInfo();
        setMoney(account->getUserInfo().zichanData(), &ZichanDataModel::setStrDryk, profit);
    }
    // Today's profit is part of the funds figures, so the views are told that the funds changed.
    _asysncPostNotification({{QStringLiteral("reqType"), QString::number(TradeReqType::Funds)}});
}

void CacheDataObject::calcZichanToTbChicangWithNewPriceDic(const StockInfoDic& stocks)
{
    if (stocks.isEmpty())
        return;
    // Stored here as well, since this can be called without going through receiveNowQuotaData.
    m_latestQuotes = stocks;
    // Without a revaluation the totals are not written and no notice is posted.
    if (!revalueHoldingsAtLatestQuotes())
        return;
    calcZichanFromTbChicangSaveDataToUserModel(aUserModel());
    _asysncPostNotification({{QStringLiteral("reqType"), QString::number(TradeReqType::Holdings)}});
}

// Each time from the broker's own table: a revaluation never builds on an earlier one.
bool CacheDataObject::revalueHoldingsAtLatestQuotes()
{
    const Wrapper holdings = holdingsTable();
    const Wrapper asSent = holdingsAsSent(false);
    if (!holdings || !asSent || m_latestQuotes.isEmpty())
        return false;
    std::optional<double> move;
    holdings->modTableDataWithParam({}, [&](CTradeDataTableNew& table, const QVariant&) {
        // The reset and the revaluation happen in one modification of the table. Example: with the
        // table sent at 10.00, quotes of 11.00 and then 12.00 revalue to 12.00 measured from
        // 10.00, not from 11.00.
        asSent->copyTo(table);
        move = revalue(table, m_latestQuotes, m_with.config);
        return QVariant();
    });
    if (!move)
        return false;
    m_quoteMove = *move;
    return true;
}

void CacheDataObject::takeFreshHoldings(const std::shared_ptr<TradeAccount>& account)
{
    // A fresh table carries the broker's own prices, so no move applies until it is revalued.
    m_quoteMove = 0;
    if (!m_latestQuotes.isEmpty()) {
        calcTodayYingkuiWithStockInfoDic(m_latestQuotes);
        // When the revaluation finds nothing, the move stays 0 and the totals are the funds
        // reply's own.
        if (customInfo().getBooleanValueOfKey(QStringLiteral("CALC_ZICHAN"), true))
            revalueHoldingsAtLatestQuotes();
    }
    calcZichanFromTbChicangSaveDataToUserModel(account);
}

void CacheDataObject::forgetQuotesAndFigures()
{
    m_latestQuotes.clear();
    m_fundsFigures = {};
    m_quoteMove = 0;
}

void CacheDataObject::rememberFundsFigures(const ZichanDataModel& model)
{
    // An empty or no-value text leaves nothing, and the totals then keep the model's text instead
    // of adding the move to it.
    m_fundsFigures = {usableValueOf(model.strZsz()), usableValueOf(model.strZzc())};
}

void CacheDataObject::calcZichanFromTbChicangSaveDataToUserModel(const std::shared_ptr<TradeAccount>& account)
{
    if (!account)
        return;
    const Wrapper holdings = holdingsTable();
    HoldingsSums sums;
    if (holdings) {
        // Summed before the account's lock is taken, so the table's lock and the account's lock
        // are never held together here.
        holdings->visitTableDataWithParam({}, [&sums](CTradeDataTableNew& table, const QVariant&) {
            sums = {sumOf(table, TradeColumnId::MarketValue), sumOf(table, TradeColumnId::FloatingProfit)};
            return QVariant();
        });
    }
    const auto details = account->lockUserInfo();
    ZichanDataModel& model = account->getUserInfo().zichanData();
    // When the funds reply gave the market value, the figure is its own value plus the quote move,
    // e.g. 20000 + 100 = 20100.00.
    if (!model.needCalcZsz()) {
        if (m_fundsFigures.marketValue)
            setMoney(model, &ZichanDataModel::setStrZsz, add9(*m_fundsFigures.marketValue, m_quoteMove));
    } else if (holdings) {
        setMoney(model, &ZichanDataModel::setStrZsz, sums.marketValue);
    }
    if (holdings)
        setMoney(model, &ZichanDataModel::setStrZyk, sums.floatingProfit);
    // The market value is written first because the computed total reads it: cash 5000 + market
    // value 20100 + fund value 1000 (only when needAddJjsz) = 26100.00.
    if (model.needCalcZzc()) {
        const double cash = valueOf(model.strSjje()).value_or(0);
        const double funds = model.needAddJjsz() ? valueOf(model.strJjsz()).value_or(0) : 0;
        const double marketValue = usableValueOf(model.strZsz()).value_or(0);
        setMoney(model, &ZichanDataModel::setStrZzc, cash + marketValue + funds);
    } else if (m_fundsFigures.totalAssets) {
        setMoney(model, &ZichanDataModel::setStrZzc, add9(*m_fundsFigures.totalAssets, m_quoteMove));
    }
}
