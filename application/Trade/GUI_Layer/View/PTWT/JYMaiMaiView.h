#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/DropdownTableDatasource.h"
#include "Trade/GUI_Layer/Controls/PullDownListingViewControllerDelegate.h"
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiViewLayout.h"
#include "Trade/GUI_Layer/View/PTWT/MultiMarketsStock.h"
#include "Trade/OrderTicketRequester.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class AlertPresenter;
class CTradeReplyData;
class CustomInfo;
class DropdownWndController;
class JYMoniLoginWindowController;
class JiaoYiWTLoginWindow;
class NotificationCenter;
class PullDownListingViewController;
class QAbstractButton;
class FenshiGraphView;
class IndexTitleView;
class JYWuDangView;
class MacDataService;
class QLabel;
class TimerFactory;
class TradeAndQuotaMutual;
class UserModel;
class configmanager;
class notificationManager;
struct Notification;

// The order-entry view of the ordinary-order page: a six-character code starts a stock query, the
// user sets a price and an amount (typing, steppers, a clicked quote or limit price), switches
// between buying and selling, and sees the five-level panel, the index title and the intraday
// chart. The side is remembered per account; an account change clears the four order locks of
// the trade configuration and restores that account's side.
//
// Text changes of the three fields arrive as the fields' ControlTextNotifier posts on the shared
// centre; clicked prices as "JYWuDangCell_ClickPrice" there too, since the five-level panel posts
// them on it. The chart takes a fresh request instance id of its own (its snapshot goes under
// twice that id), so it never shares replies with another chart.
//
// A code listed in several markets keeps them in marketInfo; the user picks one from the
// drop-down under the code field, and it goes into the stock information, the order and the next
// query. Price and amount locks of each side live in the configuration; their three lists
// (tags 1 and 2 the buy and sell price locks, 3 the amount locks) are made on first use.
//
// The requests, the reading of their replies and the ticket's rules (checks, money, locks, the
// amount tip) are the requester's; the view draws what it holds.
//
// A valid code starts a stock query (with pushes) through the active account. Its replies
// come on a trade-library thread and are handed over to the GUI thread, where a reply counts
// only while it belongs to the stock on screen: its code is the code field's and, once the user
// has picked a market for it, its market is that one. A reply fills the panel, the price, the
// name and limits, the stock information, the markets (asking for a choice without waiting for
// it), the chart, the account's current stock and the can-buy figure; a push refreshes the panel
// and a locked price only.
//
// The order button checks the code, price and amount, asks for a confirmation and sends a buy
// or sell order; an accepted order is announced on the desktop and, half a second
// later, refreshes the account cache and the query tables; a refused one is shown, and a
// broker's question may send it again with the broker's flag. Texts of the string table are
// filled as formats without ever reading broker data as one. GUI thread but for
// OnTradeRsponceNotify.
class JYMaiMaiView : public QVBaseTradeView,
                     public PullDownListingViewControllerDelegate,
                     public DropdownTableDatasource
{
    Q_OBJECT

public:
    static const QString LayoutName;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        const configmanager* config = nullptr;
        const CustomInfo* customInfo = nullptr;
        // The chart's quote data service.
        MacDataService* dataService = nullptr;
        // Where "refreshdata_after_weituo" goes.
        NotificationCenter* center = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        notificationManager* notifications = nullptr;
        // Tells which login sheet opens without an account.
        const TradeAndQuotaMutual* bridge = nullptr;
        JiaoYiWTLoginWindow* brokerLogin = nullptr;
        JYMoniLoginWindowController* simulatedLogin = nullptr;
    };

    // Tags of the input fields.
    enum FieldTag { NoField = 0, CodeField = 1, AmountField = 2, PriceField = 3 };
    // Tags of the lock lists.
    enum LockListTag { BuyPriceLockList = 1, SellPriceLockList = 2, AmountLockList = 3 };
    // The price lock of the limit price; the lists offer 0 to 5 only.
    static constexpr qint64 LimitPriceLock = OrderTicketRequester::LimitPriceLock;

    using StockQuery = OrderTicketRequester::StockQuery;

    explicit JYMaiMaiView(QWidget* parent = nullptr);
    explicit JYMaiMaiView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~JYMaiMaiView() override;

    void didLoad() override;
    void didAppear() override;
    void didDisappear() override;
    void reloadQuotaData() override;
    void reloadTradeData() override;
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;

    // Resets the view, turns to selling, enters the code and posts its text change, which starts
    // the query as typing does.
    void setStockCode(const QString& code);
    // Name, limits and total "- -", price and amount empty, the side's tip; the stock
    // information, the order, the markets and the five-level panel emptied, the drop-down hidden.
    void resetAllData();

    void clickMaiMaiChangeBtn();
    void clickResetButton();
    void clickJiaGeAddButton();
    void clickJiaGeSubButton();
    void clickShuliangAddButton();
    void clickShuliangSubButton();
    // A limit price that is not zero posts "JYWuDangCell_ClickPrice" with it.
    void clickUpOrDownLimitPriceButton(const QAbstractButton* sender);
    void refreshJiaGeTextField(const Notification& notification);
    void controlTextDidChange(const Notification& notification);

    // Nothing unless code and market are given: the title, its legend, and the chart's data.
    void requestFenShiDataWithStockCode(const QString& code, const QString& market, const QString& indexName);
    // false stops the chart's pushes; true shows the account's current stock, or the Shanghai
    // composite index without one.
    void reloadFenShiFenshiGraphViewWithOrder(bool order);
    // The stock query: no price asks the broker for its default price, a price that is neither
    // empty nor zero goes with it unless it is the last query's. The query is remembered even
    // without an active account, to which alone it is sent. Virtual so that tests see each call.
    virtual void requestWithStockCode(const QString& code, const std::optional<QString>& price);
    // On a trade-library thread: the requester reads the reply (tracing a failure) and the view
    // hands what it read over to the GUI thread. Answers 0.
    int OnTradeRsponceNotify(CTradeResponse* response) override;
    // The price field's editing ended while buying: a locally computed figure is computed again
    // for the price, else the code is queried with it.
    void controlTextDidEndEditing(const Notification& notification);

    // The order button.
    void onTrade();
    // Code, price (a plain positive decimal) and amount (a positive whole number) of mmParam; the
    // first that fails is shown with its reason and takes the focus.
    bool isValidData();
    // The order of mmParam through the active account; a flag repeats it as confirmed.
    void sendWeituoRequestWithFlag(const std::optional<QString>& flag);
    // Whether the failure's extension data ask a question; the question then waits for the
    // answer to the failure's warning.
    bool handleErrorDict(const std::optional<tools::KeyValues>& dict);
    // The broker login sheet while the real-trading page shows, else the simulated one.
    void showLoginWindow();
    void upThemes();

    // Shows or hides the market drop-down under the code field; showing returns at once, and the
    // pick arrives through onCodeMarketSelected.
    void ShowTable(bool show);
    // The market at the index (-1: the last choice) goes into the stock information and the
    // order; with a valid code its name is shown and, for a picked row, it becomes the last
    // choice and the code is queried again. Without a selected market nothing is stored.
    void onCodeMarketSelected(qint64 index);
    // The drop-down's rows: one a market; column 0 the code, column 1 the market's name.
    std::optional<qint64> rowsOfCodeList() override;
    std::optional<QString> dataOfCodeListAtRow(qint64 row, qint64 column) override;

    // The order locks of the current side in section "system" of the trade configuration;
    // setting one shows it on its lock button, and an amount lock disables the amount field.
    qint64 getWTSystemLockPrice() const;
    void setWTSystemLockPrice(qint64 index);
    qint64 getWTSystemLockAmount() const;
    void setWTSystemLockAmount(qint64 index);
    // The amount field's text without an amount lock; else the lock's share of the figure in
    // whole lots of 100, empty for none.
    QString getShuLiangValueWithCanBuy(const QString& canBuy) const;
    // The tip over the amount field for the stock on screen.
    QString getCanTradeAmountShowTip(const QString& canBuy, bool localCalc) const;
    // The order's money for the price and amount fields and the stock information, "%.3f"; "- -"
    // without an active account or a market of that account for the stock.
    QString getNeedPayAllPrice();

    void clickJiaGeLockButton();
    void clickShuliangLockButton();
    // Without an amount lock, the tip's figure becomes the amount.
    void clickTfTipCanBuySellButton();
    void selectedTableViewFromRow(qint64 row, PullDownListingViewController* controller) override;

    bool isMai() const { return m_isMai; }
    bool isNeed_3_Ponit() const { return m_isNeed_3_Ponit; }
    void setIsNeed_3_Ponit(bool threeDecimals) { m_isNeed_3_Ponit = threeDecimals; }
    bool isFirstLoginShowView() const { return m_isFirstLoginShowView; }
    JYWuDangView* jyWuDangView() const { return m_jyWuDangView; }
    FenshiGraphView* fenshiView() const { return m_fenshiView; }
    IndexTitleView* indexTitleView() const { return m_indexTitleView; }
    const QStringList& jiaGeLockSubMenuBtnArrayBuy() const { return m_jiaGeLockSubMenuBtnArrayBuy; }
    const QStringList& jiaGeLockSubMenuBtnArraySell() const { return m_jiaGeLockSubMenuBtnArraySell; }
    const QStringList& shuliangLockSubMenuBtnArray() const { return m_shuliangLockSubMenuBtnArray; }
    // The current stock's information, read by the money computation.
    QVariantMap& dicStockInfo() { return m_requester.stockInfo(); }
    // The last query, or the default price a broker's can-buy figure came with.
    const StockQuery& queryStockParam() const { return m_requester.lastQuery(); }
    // "extend_data" of the first reply for the code; none before it.
    const std::optional<tools::KeyValues>& dictStockInfoEx() const { return m_requester.stockExtension(); }
    MultiMarketsStock& marketInfo() { return m_marketInfo; }
    const weituoParam& mmParam() const { return m_requester.order(); }
    const OrderTicketRequester& requester() const { return m_requester; }
    // Made on first use; null before.
    DropdownWndController* codeSelectWndCtrller() const { return m_codeSelectWndCtrller.get(); }
    PullDownListingViewController* jiaGeLockPullDownListViewBuy() const { return m_jiaGeLockPullDownListViewBuy.get(); }
    PullDownListingViewController* jiaGeLockPullDownListViewSell() const { return m_jiaGeLockPullDownListViewSell.get(); }
    PullDownListingViewController* shuliangLockPullDownListView() const { return m_shuliangLockPullDownListView.get(); }
    // The layout's widgets.
    const JYMaiMaiViewLayout::Outlets& outlets() const { return m_outlets; }
    FieldTag tagOf(const QObject* field) const;

private:
    using Reply = OrderTicketRequester::Reply;
    using StockReply = OrderTicketRequester::StockReply;
    // A broker's question after a refused order.
    struct Interaction
    {
        QString question;
        QString yesText;
        QString noText;
        QString flag;
        bool sendsAgain = false;
    };

    std::shared_ptr<UserModel> activeUser() const;
    NotificationCenter& center() const;
    TimerFactory& timers() const;
    notificationManager& notifications() const;
    const configmanager& config() const;
    const CustomInfo& customInfo() const;
    void connectActions();
    void buildItemLists();
    void watchFields();
    void loadWuDangView();
    void loadIndexTitleView();
    void loadFenshiView();
    void codeTextDidChange();
    void priceEditingDidEnd();
    bool replyBelongs(const QString& code, const QString& market) const;
    void handleStockReply(const CTradeReplyData& reply, const Reply& query);
    bool showReplyPrice(const StockReply& reply, bool localCalc, const QString& requestPrice);
    QString showStockName(const StockReply& reply);
    void showReplyChart(const StockReply& reply, const QString& name);
    void takeOrderAccepted(unsigned short replyType, const QString& contract);
    void takeOrderFailure(const weituoParam& failed, const std::optional<tools::KeyValues>& extendData);
    bool holdsOrder(const weituoParam& order) const;
    void showBrokerWarning(const QString& message);
    void askPendingInteraction();
    void answerInteraction(const Interaction& interaction, int answer);
    void confirmOrder();
    QString confirmationText() const;
    void showInputError(const char* reasonKey, JYTextField* field);
    void focusCode(bool emptied);
    void priceTextDidChange();
    void showTotal();
    void stepPrice(int direction);
    void stepAmount(int direction);
    void queryValidCodeAgain();
    void showSide();
    void showLocks(qint64 priceLock, qint64 amountLock);
    void setLockImages(QAbstractButton* button, bool locked);
    std::unique_ptr<PullDownListingViewController> creatorPullDownListingViewWithDataArray(const QStringList& items,
                                                                                        qint64 selectedRow,
                                                                                        QAbstractButton* button,
                                                                                        qint64 tag);
    void makeCodeSelectWndCtrller();
    bool isCodeListShown() const;
    // The figure after ":" in the tip.
    QString tipFigure() const;
    void setFieldThemes();
    void setTextColors();

    const Collaborators m_with;
    JYMaiMaiViewLayout::Outlets m_outlets;
    bool m_isMai = true;
    bool m_isNeed_3_Ponit = false;
    bool m_isFirstLoginShowView = true;
    JYWuDangView* m_jyWuDangView = nullptr;
    FenshiGraphView* m_fenshiView = nullptr;
    IndexTitleView* m_indexTitleView = nullptr;
    QStringList m_jiaGeLockSubMenuBtnArrayBuy;
    QStringList m_jiaGeLockSubMenuBtnArraySell;
    QStringList m_shuliangLockSubMenuBtnArray;
    OrderTicketRequester m_requester;
    std::optional<Interaction> m_pendingInteraction;
    MultiMarketsStock m_marketInfo;
    std::unique_ptr<DropdownWndController> m_codeSelectWndCtrller;
    std::unique_ptr<PullDownListingViewController> m_jiaGeLockPullDownListViewBuy;
    std::unique_ptr<PullDownListingViewController> m_jiaGeLockPullDownListViewSell;
    std::unique_ptr<PullDownListingViewController> m_shuliangLockPullDownListView;
};
