#pragma once

#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/ReceiveDispatchData.h"
#include "TickListMember.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class MacDataService;
class PCDBFileDataModel;

// The request and reply half of a tick list: the snapshot (for the previous close, or for a
// futures contract the previous settlement), the last 40 trades and the trade pushes of one
// stock, merged into the held rows, oldest first, and the cells of the newest rows that fit.
// The member table says how each list differs.
//
// Contract: GUI thread only. The table is first filled once the snapshot and the history are
// both accepted, in either order; from then on accepted pushes and replies redraw it. Pushed
// trades join the rows in time order, a trade held already (by its deal count) not twice. Replies
// and pushes count only for the whole stock key (market followed by code). Nothing is sent for
// an empty code or market or one that cannot stand in a request. At most HeldRowCap rows are
// held: the newest ones and the predecessor of the oldest (for its deal count). There is no
// reply time-out. A list with an opening restart throws its rows away and asks again at the
// first trade stamped 09:30 (Shanghai time) after a request; a later trade disarms it.
class TickListModel : public ReceiveDispatchData
{
public:
    static constexpr double WriteTimeout = 10.0;
    static constexpr int HistoryCount = 40;
    static constexpr int ShownRowCap = 1000;
    static constexpr int HeldRowCap = ShownRowCap + 1;

    enum Column {
        Time = 1,
        Nature = 6,
        Price = 10,
        DealCount = 18,
        Volume = 49,
        OpeningVolume = 1247699,
        ClosingVolume = 1378771,
    };

    struct Cell
    {
        QString text;
        QColor color;
        // False: the cell keeps the text its layout gave it.
        bool hasText = false;
    };

    // A null service means the shared one.
    explicit TickListModel(const TickListMember& member, MacDataService* dataService = nullptr);
    ~TickListModel() override;

    const TickListMember& member() const { return m_member; }
    const QString& stockCode() const { return m_stockCode; }
    const QString& market() const { return m_market; }
    void setStockCode(const QString& code) { m_stockCode = code; }
    void setMarket(const QString& market) { m_market = market; }
    const QList<QuoteRecord>& dealDetailMArray() const { return m_rows; }
    // The reference price: the previous close, or the futures list's previous settlement.
    double zuoShou() const { return m_zuoShou; }
    double zuoJie() const { return m_zuoShou; }
    bool tableHasData() const { return m_tableHasData; }
    bool allData() const { return m_allData; }
    int requestCallBackCount() const { return m_requestCallBackCount; }
    bool guZhiQiHuoFirstPush() const { return m_guZhiQiHuoFirstPush; }

    void requestForDealDetailData(const QString& code, const QString& market);
    void order();
    void deleteOrder();
    // Back to the state of a list just made: no rows, no previous close, nothing accepted.
    void initObjects();

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
    bool handlesFailures() const override { return true; }
    void failToReceiveStuffData(long instanceId) override;

    // The rows the table has room for, as the view works them out from its height.
    void setNumberOfRow(int rows) { m_numberOfRow = rows; }
    int numberOfRow() const { return m_numberOfRow; }
    int usefulDataCount() const;
    // The rows shown: the newest that fit, never the predecessor of a cut history.
    int getDealDetailTableRowsNumber() const;
    Cell cell(int row, int identifier) const;

    // The rows less every row equal to one that has no deal count, falls at 00:00 (Shanghai
    // time) or repeats the deal count of the row before it after 15:00.
    static QList<QuoteRecord> removeInvalidChengJiaoMingXi(const QList<QuoteRecord>& rows);
    // The open/close nature of a futures trade from its change of open interest and its
    // direction class.
    static QString getKaiPingCangStringWithZengCang(double zengCang, double volumeClass);
    // The nearest whole number, halves away from zero.
    static double fourReduceFiveRaise(double value);

    // Called when the table should be redrawn.
    void setReloadCallback(std::function<void()> callback) { m_reload = std::move(callback); }

private:
    bool canRequest() const;
    bool isOwnStock(const QString& stockKey) const;
    void write(const QString& text, long instance);
    // The "action=add" (with the deal-detail set) or "action=delete" text of the trade pushes.
    void writePushRequest(const QString& action, long instance, long registration);
    void sendSnapshot();
    void sendHistory();
    // The reply's first row when its key is the shown stock's.
    const QuoteRecord* ownFirstRow(const PCDBFileDataModel& reply) const;
    bool takeHistory(const PCDBFileDataModel& reply);
    bool takeSnapshot(const PCDBFileDataModel& reply);
    bool takePush(const PCDBFileDataModel& reply);
    // Whether the row was taken.
    bool mergeInTimeOrder(const QuoteRecord& row);
    bool restartsAtOpening(const QuoteRecord& pushed);
    void finishReply();
    void countReply();
    void keepNewestRows();
    void reload();
    int rowIndexOf(int row) const;
    Cell timeCell(const QuoteRecord& row) const;
    Cell priceCell(const QuoteRecord& row) const;
    Cell volumeCell(const QuoteRecord& row) const;
    Cell dealCountCell(int index) const;
    QColor priceColor(const QuoteRecord& row, double shown) const;
    Cell natureCell(const QuoteRecord& row) const;
    // Half the sum (opening) or half the difference (closing) of the volume and the change of
    // open interest.
    Cell openInterestVolumeCell(const QuoteRecord& row, int sign) const;

    const TickListMember& m_member;
    MacDataService* m_service;
    QString m_stockCode;
    QString m_market;
    QList<QuoteRecord> m_rows;
    double m_zuoShou = 0;
    int m_numberOfRow = 0;
    int m_requestCallBackCount = 0;
    bool m_tableHasData = false;
    bool m_allData = false;
    // Trades older than the first row exist but are not held (a cut history or the row cap).
    bool m_rowsCut = false;
    bool m_guZhiQiHuoFirstPush = true;
    std::function<void()> m_reload;
};
