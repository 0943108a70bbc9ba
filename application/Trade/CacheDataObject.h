#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/JYChangeQuotaDataToTradeModelDelegate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CTradeDataTable;
class CTradeDataTableNew;
class CTradeReplyData;
class CTradeRequestData;
class CustomInfo;
class JYChangeQuotaDataToTradeModel;
class JYTradeDateManage;
class MacDataService;
class NotificationCenter;
class SafeTradeDataTableWrapper;
class SubscribeDataPool;
class TradeAccount;
class ZichanDataModel;
class ZijinyueFigures;
class configmanager;

// One trade account's cache: the latest tables of its funds ("5"), holdings ("1537"), today's
// deals ("1538", or "TodayChengJiao" for today's profit) and today's new shares
// ("2304|cx_xginfo"), the requests that fill them, and the account's asset figures from the
// funds reply. "data_ready" tells the views what changed.
//
// While the trade pages are shown it keeps the figures live: quotes of the held Shanghai and
// Shenzhen A shares, with pushes, revalue the holdings table, move the market value and total
// assets ("CALC_ZICHAN", on by default), and give today's profit. A quote counts for a row only
// when its market is the row's market. Money goes through the truncating nine-decimal add and
// subtract and shows two decimals; a missing value (4294967295) leaves the earlier text.
//
// The figures are derived, never accumulated: the holdings are revalued from the table as the
// broker sent it at the latest quotes, and the market value and total assets are the funds
// reply's own plus the move since that table's prices. Any order of refreshes, reconnects and
// pushes therefore shows what a fresh load of the same replies and quotes shows.
//
// Threads: replies reach saveSourceData on the trade library's threads; tables are stored and
// copied out under each table's read-write lock, so views copy them on the GUI thread at any
// time. Every write of the asset model happens on the GUI thread, in the order the replies
// arrived, and the funds "data_ready" follows its figures there. Errors and new shares are
// announced at once on the reply's thread; holdings and deals on the GUI thread, only while the
// cache still exists. The quote-driven operations run on the GUI thread, where quotes arrive,
// and the cache is destroyed there once it has asked for quotes. The rest is thread-safe.
//
// Owned by a shared pointer: its GUI-thread work holds it weakly. The account it serves is held
// weakly too; without it no request is sent and no figure is written.
class CacheDataObject : public QVBaseObject,
                        public JYChangeQuotaDataToTradeModelDelegate,
                        public std::enable_shared_from_this<CacheDataObject>
{
public:
    // Null pointers: the shared objects.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        JYTradeDateManage* calendar = nullptr;
        const CustomInfo* customInfo = nullptr;
        const configmanager* config = nullptr;
        MacDataService* quoteService = nullptr;
        SubscribeDataPool* pushPool = nullptr;
    };

    CacheDataObject(std::weak_ptr<TradeAccount> account, const Collaborators& collaborators);
    ~CacheDataObject() override;

    // "type|command", or the type alone without a usable command; for a type of 0 or less the
    // usable command, else "".
    static QString cacheKey(qint64 type, const QString& command);

    // Funds, holdings, today's deals and new shares; any other reply is ignored.
    void saveSourceData(CTradeResponse* response);
    // Every table goes, the account is let go and the quote pushes stop (on the GUI thread).
    void clearAllSaveSourceData();

    void requestZijin();
    void requestChicang();
    // Today's deals for today's profit, dated by the server's time of day.
    void requestTodayChengjiao();
    void requestNewStockCodeQuery();
    // Funds, then holdings: what the asset figures are made of.
    void requestFundsAndHoldings();
    // Funds, holdings, today's deals.
    void updateAssociateDataAfterTrade();

    // After a re-login: money may have moved while the link was down. Figures the cache holds
    // (it took funds or holdings) count as stale, and funds and holdings are asked afresh; a
    // cache that holds none has nothing stale and asks nothing, since a view asks as it shows.
    // Any thread.
    void refreshFiguresAfterLoss();
    // From that refresh until fresh funds and holdings both came; a failed answer leaves the
    // figures stale. Each fresh answer clears its part on the GUI thread as it writes the figures,
    // before its "data_ready".
    bool figuresStale() const;

    // The caller's table with the cached one copied in, its own rows gone even when nothing is
    // cached under the key; null for a null table.
    CTradeDataTableNew* copyTableData(CTradeDataTableNew* table, qint64 type, const QString& command);
    // The available quantity of the held code: "0" when not held, the cell's own text when it is
    // not usable.
    QString getChiCangKyslWithCode(const QString& code);

    // ---- Quote-driven figures, GUI thread ----

    // YES while the trade pages are shown: quotes of the holdings are asked for, with pushes; NO
    // stops the pushes.
    void setNeedRefreshQuotaData(bool needRefresh);
    // With cached holdings and today's deals: quotes (code, latest, previous close) of the held
    // codes, with pushes; holdings without rows make today's profit "0.00".
    void requestQuotaDataForCalcTodayYingkui();
    // A market name that is empty or names Shanghai or Shenzhen alone.
    bool NeedCalcYingkuiByMarket(const QString& marketName) const;
    // Every answer and push: today's profit, then, when "CALC_ZICHAN", the revaluation.
    void receiveNowQuotaData(const StockInfoDic& stocks, bool isPush) override;
    // Today's profit (strDryk) from today's deals and the holdings.
    void calcTodayYingkuiWithStockInfoDic(const StockInfoDic& stocks);
    // The holdings as the broker sent them, revalued at these quotes, which become the latest;
    // the market value and total assets follow.
    void calcZichanToTbChicangWithNewPriceDic(const StockInfoDic& stocks);
    // The asset totals: the market value and floating profit summed from the cached holdings
    // when the funds reply left the market value out, or else the funds reply's plus the move of
    // the holdings since their own prices; the total assets computed when the funds reply left
    // them out, or else its own plus that move.
    void calcZichanFromTbChicangSaveDataToUserModel(const std::shared_ptr<TradeAccount>& account);
    // Null until quotes were first asked for.
    JYChangeQuotaDataToTradeModel* jyChangeQuotaDataToTradeModel() const
    {
        return m_jyChangeQuotaDataToTradeModel.get();
    }

    // The quote fields of the stock being entered in the order view ("StockCode" among them).
    QVariantMap nowStockInfo() const;
    void setNowStockInfo(const QVariantMap& stock);
    // Codes of today's new shares, each after a "-".
    QString xinguStockCodesStr() const;
    void setXinguStockCodesStr(const QString& codes);
    // "-" and the code appended, unless the text holds the code already; nothing for an empty code.
    void appendXinguStockCode(const QString& code);
    // Filled and read by the new-share views.
    QVariantList xinguStockCodesInfoAry() const;
    void setXinguStockCodesInfoAry(const QVariantList& shares);
    // Null once the account is gone or let go.
    std::shared_ptr<TradeAccount> aUserModel() const;
    void setAUserModel(std::weak_ptr<TradeAccount> account);

private:
    using Wrapper = std::shared_ptr<SafeTradeDataTableWrapper>;
    using RequestFields = QList<QPair<const char*, QByteArray>>;

    Wrapper _getSafeTradeDataTableWrapper(qint64 type, const QString& command, bool createIfNil);
    Wrapper holdingsTable();
    // The holdings table as the broker sent it, never revalued.
    Wrapper holdingsAsSent(bool createIfNil);
    Wrapper todayProfitDealsTable();
    void _saveTableData(const CTradeDataTable& table, qint64 type, const QString& command);
    // Later on the GUI thread, while the cache lives.
    void _asysncPostNotification(const QVariantMap& notice);
    std::function<void()> whileAlive(std::function<void(CacheDataObject& cache)> work);
    void onGuiThread(std::function<void(CacheDataObject& cache)> work);
    // At once when on the GUI thread.
    void runOnGuiThread(std::function<void(CacheDataObject& cache)> work);
    void postNotification(const QVariantMap& notice);

    void makeingZijinyue(CTradeReplyData& reply, const CTradeRequestData* request, const QVariantMap& notice);
    void makeingChicang(CTradeReplyData& reply, const QVariantMap& notice);
    void makeingChengjiao(CTradeReplyData& reply, const CTradeRequestData* request, const QVariantMap& notice);
    void makeingTrans(CTradeReplyData& reply, const CTradeRequestData* request, QVariantMap notice);
    void writeZijinyue(const ZijinyueFigures& figures, const QVariantMap& notice);

    void sendTodayChengjiao(const QString& serverTime);
    void sendRequestOfType(int reqType, const RequestFields& fields);

    JYChangeQuotaDataToTradeModel& quoteBridge();
    void writeTodayYingkui(const std::shared_ptr<TradeAccount>& account, double profit);
    // The cached holdings become the broker's table revalued at the latest quotes; false when
    // there are no rows or no quotes, and the move is then left as it was.
    bool revalueHoldingsAtLatestQuotes();
    // A fresh holdings table: today's profit and the revaluation at once at the quotes already
    // known, then the totals.
    void takeFreshHoldings(const std::shared_ptr<TradeAccount>& account);
    void forgetQuotesAndFigures();
    // The funds reply's own market value and total assets, as just written into the model.
    void rememberFundsFigures(const ZichanDataModel& model);

    NotificationCenter& center() const;
    JYTradeDateManage& calendar() const;
    const CustomInfo& customInfo() const;

    const Collaborators m_with;
    mutable std::mutex m_mutex;
    std::weak_ptr<TradeAccount> m_aUserModel;
    QHash<QString, Wrapper> m_cacheTableDict;
    QVariantMap m_nowStockInfo;
    QString m_xinguStockCodesStr;
    QVariantList m_xinguStockCodesInfoAry;
    Wrapper m_holdingsAsSent;

    // The market value and total assets of the last funds reply, when it gave them.
    struct FundsFigures
    {
        std::optional<double> marketValue;
        std::optional<double> totalAssets;
    };

    // GUI thread only.
    std::unique_ptr<JYChangeQuotaDataToTradeModel> m_jyChangeQuotaDataToTradeModel;
    StockInfoDic m_latestQuotes;
    FundsFigures m_fundsFigures;
    // What the latest quotes add to the cached holdings' own market value.
    double m_quoteMove = 0;

    std::atomic<bool> m_fundsStale{false};
    std::atomic<bool> m_holdingsStale{false};
};
