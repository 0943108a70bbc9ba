#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>

class CTradeDataTable;
class CTradeDataTableNew;
class CTradeReplyData;
class CTradeRequestData;
class JYTradeDateManage;
class NotificationCenter;
class SafeTradeDataTableWrapper;
class UserModel;
class ZijinyueFigures;

// One trade account's cache: the latest tables of its funds ("5"), holdings ("1537"), today's
// deals ("1538", or "TodayChengJiao" for today's profit) and today's new shares
// ("2304|cx_xginfo"), the requests that fill them, and the account's asset figures from the
// funds reply. "data_ready" tells the views what changed.
//
// Threads: replies reach saveSourceData on the trade library's threads; tables are stored and
// copied out under each table's read-write lock, so views copy them on the GUI thread at any
// time. Every write of the asset model happens on the GUI thread, in the order the replies
// arrived, and the funds "data_ready" follows its figures there. Errors and new shares are
// announced at once on the reply's thread; holdings and deals on the GUI thread, only while the
// cache still exists. The hooks run on the GUI thread. The rest is thread-safe.
//
// Owned by a shared pointer: its GUI-thread work holds it weakly. The account it serves is held
// weakly too; without it no request is sent and no figure is written.
class CacheDataObject : public QVBaseObject, public std::enable_shared_from_this<CacheDataObject>
{
public:
    // Null pointers: the shared objects.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        JYTradeDateManage* calendar = nullptr;
    };

    CacheDataObject(std::weak_ptr<UserModel> account, const Collaborators& collaborators);
    ~CacheDataObject() override;

    // "type|command", or the type alone without a usable command; for a type of 0 or less the
    // usable command, else "".
    static QString cacheKey(qint64 type, const QString& command);

    // Funds, holdings, today's deals and new shares; any other reply is ignored.
    void saveSourceData(CTradeResponse* response);
    // Every table goes, the account is let go and the quote-driven figures stop.
    void clearAllSaveSourceData();

    void requestZijin();
    void requestChicang();
    // Today's deals for today's profit, dated by the server's time of day.
    void requestTodayChengjiao();
    void requestNewStockCodeQuery();
    // Funds, holdings, today's deals.
    void updateAssociateDataAfterTrade();

    // The caller's table with the cached one copied in, its own rows gone even when nothing is
    // cached under the key; null for a null table.
    CTradeDataTableNew* copyTableData(CTradeDataTableNew* table, qint64 type, const QString& command);
    // The available quantity of the held code: "0" when not held, the cell's own text when it is
    // not usable.
    QString getChiCangKyslWithCode(const QString& code);

    // Hooks of the quote-driven figures: the asset totals from the cached holdings, and the
    // quote requests for today's profit; empty until the quote-to-trade models come.
    void calcZichanFromTbChicangSaveDataToUserModel(const std::shared_ptr<UserModel>& account, bool needSubCaclData,
                                                    double allSubZsz);
    void setNeedRefreshQuotaData(bool needRefresh);

    // The quote fields of the stock being entered in the order view ("StockCode" among them).
    QVariantMap nowStockInfo() const;
    void setNowStockInfo(const QVariantMap& stock);
    // Codes of today's new shares, each after a "-".
    QString xinguStockCodesStr() const;
    void setXinguStockCodesStr(const QString& codes);
    // Filled and read by the new-share views.
    QVariantList xinguStockCodesInfoAry() const;
    void setXinguStockCodesInfoAry(const QVariantList& shares);
    // Null once the account is gone or let go.
    std::shared_ptr<UserModel> aUserModel() const;
    void setAUserModel(std::weak_ptr<UserModel> account);

private:
    using Wrapper = std::shared_ptr<SafeTradeDataTableWrapper>;
    using RequestFields = QList<QPair<const char*, QByteArray>>;

    Wrapper _getSafeTradeDataTableWrapper(qint64 type, const QString& command, bool createIfNil);
    void _saveTableData(const CTradeDataTable& table, qint64 type, const QString& command);
    // Later on the GUI thread, while the cache lives.
    void _asysncPostNotification(const QVariantMap& notice);
    void onGuiThread(std::function<void(CacheDataObject& cache)> work);
    void postNotification(const QVariantMap& notice);

    void makeingZijinyue(CTradeReplyData& reply, const CTradeRequestData* request, const QVariantMap& notice);
    void makeingChicang(CTradeReplyData& reply, const QVariantMap& notice);
    void makeingChengjiao(CTradeReplyData& reply, const CTradeRequestData* request, const QVariantMap& notice);
    void makeingTrans(CTradeReplyData& reply, const CTradeRequestData* request, QVariantMap notice);
    void writeZijinyue(const ZijinyueFigures& figures, const QVariantMap& notice);
    void appendXinguStockCode(const QString& code);

    void sendTodayChengjiao(const QString& serverTime);
    void sendRequestOfType(int reqType, const RequestFields& fields);

    NotificationCenter& center() const;
    JYTradeDateManage& calendar() const;

    const Collaborators m_with;
    mutable std::mutex m_mutex;
    std::weak_ptr<UserModel> m_aUserModel;
    QHash<QString, Wrapper> m_cacheTableDict;
    QVariantMap m_nowStockInfo;
    QString m_xinguStockCodesStr;
    QVariantList m_xinguStockCodesInfoAry;
};
