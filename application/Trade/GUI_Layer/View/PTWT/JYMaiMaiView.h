#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/View/PTWT/JYMaiMaiViewLayout.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class CustomInfo;
class QAbstractButton;
class FenshiGraphView;
class IndexTitleView;
class JYWuDangView;
class MacDataService;
class QLabel;
class UserModel;
class configmanager;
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
// The stock query itself is requestWithStockCode's to send; here that hook records what it is
// asked for. GUI thread only.
class JYMaiMaiView : public QVBaseTradeView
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
    };

    // Tags of the input fields.
    enum FieldTag { NoField = 0, CodeField = 1, AmountField = 2, PriceField = 3 };

    // A stock query: the code and the price; no price asks the broker for the default one.
    struct StockQuery
    {
        QString code;
        std::optional<QString> price;

        friend bool operator==(const StockQuery&, const StockQuery&) = default;
    };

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
    // Name, limits and total "- -", price and amount empty, the side's tip, the stock
    // information and the five-level panel emptied.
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
    // The stock query's hook; here it records the query.
    virtual void requestWithStockCode(const QString& code, const std::optional<QString>& price);
    void upThemes();

    // The order locks of the current side in section "system" of the trade configuration;
    // setting the price lock shows it on its lock button.
    qint64 getWTSystemLockPrice() const;
    void setWTSystemLockPrice(qint64 index);
    qint64 getWTSystemLockAmount() const;
    // The order's money for the price and amount fields and the stock information, "%.3f"; "- -"
    // without an active account or a market of that account for the stock.
    QString getNeedPayAllPrice();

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
    QVariantMap& dicStockInfo() { return m_dicStockInfo; }
    // What requestWithStockCode was asked last.
    const StockQuery& queryStockParam() const { return m_queryStockParam; }
    // The layout's widgets.
    const JYMaiMaiViewLayout::Outlets& outlets() const { return m_outlets; }
    FieldTag tagOf(const QObject* field) const;

private:
    std::shared_ptr<UserModel> activeUser() const;
    const configmanager& config() const;
    const CustomInfo& customInfo() const;
    void connectActions();
    void buildItemLists();
    void watchFields();
    void loadWuDangView();
    void loadIndexTitleView();
    void loadFenshiView();
    void codeTextDidChange();
    void priceTextDidChange();
    void showTotal();
    void stepPrice(int direction);
    void stepAmount(int direction);
    void queryValidCodeAgain();
    void showSide();
    void showLocks(qint64 priceLock, qint64 amountLock);
    void setLockImages(QAbstractButton* button, bool locked);
    void setFieldThemes(bool black);
    void setTextColors();
    QString lockKey(const char* buyKey, const char* sellKey) const;

    const CustomInfo* m_customInfo;
    const configmanager* m_config;
    MacDataService* m_dataService;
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
    QVariantMap m_dicStockInfo;
    StockQuery m_queryStockParam;
};
