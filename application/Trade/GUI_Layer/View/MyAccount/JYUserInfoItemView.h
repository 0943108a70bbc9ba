#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTableWidget>

#include <array>
#include <functional>
#include <memory>

class AlertPresenter;
class CustomInfo;
class Endpoints;
class JYModifyPwdWindow;
class JYStockAndBankSearchWindow;
class JYStockAndBankTransWindow;
class JYWaitIndicator;
class NotificationCenter;
class RiskTestWndController;
class UserModel;
struct Notification;

// One logged-in account in the account panel: broker and holder names, the seven asset figures
// of its cache (total assets, market value, total and today's profit, fund balance, withdrawable
// and available amounts; six when the build hides today's profit), the risk level, and buttons
// for the bank-securities transfer and its history, the risk assessment, the password change,
// help, today's profit rules and logout. The panel holds one for the real account and one for
// the simulated account, which shows "模拟练习" and no transfer or settings.
//
// "data_ready" of funds ("5") and holdings ("1537") fills the rows from the shown account's
// figures, whichever account's reply caused it. The link's mark follows the shown account's
// session, read anew at each "wtlogin_fail", each "wtlink_state" of the account (a tick of its
// timer) and each login: while no link has logged in since a loss, or the session counts its link
// lost, the figures are greyed as stale and the names give way to "交易连接已断开" with a reconnect
// button, whatever was answered to the reconnect question; a login on a link that does not count
// lost clears it, and so does the account's going. After that re-login
// the figures stay greyed while the account's cache counts them stale: until its fresh funds and
// holdings both came. The notice may come on a trade-library thread: it is read there and the
// rows change on the GUI thread. Every other call is made on the GUI thread; a row reset asked
// for on another thread runs on the GUI thread later.
class JYUserInfoItemView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static constexpr int AssetRowCount = 7;
    // Row keys: the title and the value text.
    static const QString TitleKey;
    static const QString ValueKey;
    static const QString NoValue;
    static const QString TodayYingkuiRulesTitle;
    static const QString TodayYingkuiRules;
    static const QString HelpPath;

    using Row = QMap<QString, QString>;
    template <class Window>
    using WindowFactory = std::function<std::unique_ptr<Window>()>;

    // Null members take the shared ones; without a factory a window is made with the shared
    // collaborators.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        UserManager* users = nullptr;
        AlertPresenter* alerts = nullptr;
        const CustomInfo* customInfo = nullptr;
        const Endpoints* endpoints = nullptr;
        JYWaitIndicator* waitIndicator = nullptr;
        JYModifyPwdWindow* passwordWindow = nullptr;
        RiskTestWndController* riskWindow = nullptr;
        WindowFactory<JYStockAndBankTransWindow> transferWindow;
        WindowFactory<JYStockAndBankSearchWindow> historyWindow;
    };

    // Built as the layout "JYUserInfoItemView", or "JYUserInfoItemRiskView" with the risk row.
    explicit JYUserInfoItemView(bool withRiskRow = false, QWidget* parent = nullptr);
    JYUserInfoItemView(const Collaborators& collaborators, bool withRiskRow, QWidget* parent = nullptr);
    ~JYUserInfoItemView() override;

    bool isMoniInfoItem() const { return m_isMoniInfoItem; }
    // The simulated instance hides the transfer and settings areas; set once, before didLoad.
    void setIsMoniInfoItem(bool simulated);

    void didLoad() override;
    // With an account, its funds, holdings and deals are asked for again.
    void didAppear() override;
    // With an account, the live quotes of its profit figures stop.
    void didDisappear() override;
    // The application's close forgets the account and resets the rows.
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    // A reply that failed is shown in a "警告" sheet.
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // Shows the account (null is ignored) and asks the trade page to reload.
    void updateUserData(const std::shared_ptr<UserModel>& account);
    std::shared_ptr<UserModel> getNowUserModel() const { return m_useritem.lock(); }
    // Logs the shown account out and drops it, resets the rows, then posts "wtlogin_out".
    void loginOutEvent();
    // Every row back to its title and "--", then the table reloaded: at once on the GUI thread,
    // later on it from any other thread.
    void resetUserInfoItemView();
    // Stores the value of a logical row (0-6) under the key, where that row is on screen.
    void fillRowItemArrayOnIndex(int logicalRow, const QString& value, const QString& key);
    void setQsNameAndUserName();
    void refreshUI();

    void clickZhuanZhangButton();
    void clickLiuShuiButton();
    void clickRiskTestBtn();
    void clickLogonOutButton() { loginOutEvent(); }
    void clickTodayYingkuiInfoButton();
    void clickHelpBtn();
    void clickModifyPwdBtn();
    // Reconnects the shown account's session, unless a reconnect is under way; its login then
    // brings the view back.
    void clickReconnectBtn();
    bool isLinkLost() const { return m_linkLost; }
    // Greyed, with the reason in the table's tool tip: the link is lost, or the figures are those
    // from before a loss.
    bool showsStaleFigures() const;

    const QList<Row>& rowItemArray() const { return m_rowItemArray; }
    // Screen row of each logical row; -1 when it is not shown.
    const std::array<qint32, AssetRowCount>& funcIndexes() const { return m_funcIndexes; }
    // The text and colour a cell shows.
    QString cellText(int screenRow, const QString& column) const;
    QColor cellColor(int screenRow, const QString& column) const;
    // Null until first used.
    JYStockAndBankTransWindow* jyStockAndBankTransWindow() const { return m_transferWindow.get(); }
    JYStockAndBankSearchWindow* jyStockAndBankSearchWindow() const { return m_historyWindow.get(); }

    // Outlets; those the layout lacks are null.
    QLabel* aQsNameTF() const { return m_aQsNameTF; }
    QLabel* aUserNameTF() const { return m_aUserNameTF; }
    QLabel* aCutLineTF() const { return m_aCutLineTF; }
    QVBaseView* headBaseView() const { return m_headBaseView; }
    QTableWidget* tbZiChanData() const { return m_tbZiChanData; }
    QVBaseView* downBaseView() const { return m_downBaseView; }
    WTButton* todayYingkuiInfoButton() const { return m_todayYingkuiInfoButton; }
    QVBaseView* yzzzBaseView() const { return m_yzzzBaseView; }
    QLabel* zhuangZhangLabel() const { return m_zhuangZhangLabel; }
    QVBaseView* zhuangZhangView() const { return m_zhuangZhangView; }
    WTButton* zhuanZhangButton() const { return m_zhuanZhangButton; }
    QVBaseView* liuShuiView() const { return m_liuShuiView; }
    WTButton* liuShuiButton() const { return m_liuShuiButton; }
    QVBaseView* riskLevelBaseView() const { return m_riskLevelBaseView; }
    QLabel* riskLevelLabel() const { return m_riskLevelLabel; }
    QVBaseView* riskLevelResultView() const { return m_riskLevelResultView; }
    QLabel* riskLevelResultLabel() const { return m_riskLevelResultLabel; }
    QVBaseView* riskTestView() const { return m_riskTestView; }
    WTButton* riskTestBtn() const { return m_riskTestBtn; }
    QVBaseView* zhszBaseView() const { return m_zhszBaseView; }
    QLabel* userSetLabel() const { return m_userSetLabel; }
    QVBaseView* modifyPwdBtnView() const { return m_modifyPwdBtnView; }
    WTButton* modifyPwdBtn() const { return m_modifyPwdBtn; }
    QVBaseView* helpView() const { return m_helpView; }
    WTButton* helpBtn() const { return m_helpBtn; }
    QVBaseView* loginOutView() const { return m_loginOutView; }
    WTButton* logoutBtn() const { return m_logoutBtn; }
    QVBaseView* downBtnMenuBaseView() const { return m_downBtnMenuBaseView; }
    QVBaseView* linkLostView() const { return m_linkLostView; }
    QLabel* linkLostLabel() const { return m_linkLostLabel; }
    WTButton* reconnectBtn() const { return m_reconnectBtn; }

private:
    void findOutlets();
    void connectActions();
    void observe();
    void fillFromFigures(const QString& reqType);
    void onRiskLevelUpdate(const Notification& notification);
    // The mark follows the shown account's session whenever its link may read otherwise: a failure
    // told, a tick of the account's timer, a login.
    void followLink();
    void setLinkLost(bool lost);
    // Empty while the figures are fresh.
    QString staleFiguresReason() const;
    void rebuildRows();
    void upThemes();
    void upLabelAndButtonThemes();
    void upAreaThemes();
    // The view one table row shorter when today's profit is not shown.
    void shiftForHiddenTodayProfit();
    bool showsTodayProfit() const;
    void showAlert(const QString& title, const QString& message, const QString& icon);

    NotificationCenter& center() const;
    UserManager& users() const;
    const CustomInfo& customInfo() const;
    JYWaitIndicator& waitIndicator() const;

    const Collaborators m_with;
    std::weak_ptr<UserModel> m_useritem;
    bool m_isMoniInfoItem = false;
    bool m_linkLost = false;
    QList<Row> m_rowItemArray;
    std::array<qint32, AssetRowCount> m_funcIndexes{0, 1, 2, 3, 4, 5, 6};
    std::unique_ptr<JYStockAndBankTransWindow> m_transferWindow;
    std::unique_ptr<JYStockAndBankSearchWindow> m_historyWindow;

    QPointer<QLabel> m_aQsNameTF;
    QPointer<QLabel> m_aUserNameTF;
    QPointer<QLabel> m_aCutLineTF;
    QPointer<QVBaseView> m_headBaseView;
    QPointer<QTableWidget> m_tbZiChanData;
    QPointer<QVBaseView> m_downBaseView;
    QPointer<WTButton> m_todayYingkuiInfoButton;
    QPointer<QVBaseView> m_yzzzBaseView;
    QPointer<QLabel> m_zhuangZhangLabel;
    QPointer<QVBaseView> m_zhuangZhangView;
    QPointer<WTButton> m_zhuanZhangButton;
    QPointer<QVBaseView> m_liuShuiView;
    QPointer<WTButton> m_liuShuiButton;
    QPointer<QVBaseView> m_riskLevelBaseView;
    QPointer<QLabel> m_riskLevelLabel;
    QPointer<QVBaseView> m_riskLevelResultView;
    QPointer<QLabel> m_riskLevelResultLabel;
    QPointer<QVBaseView> m_riskTestView;
    QPointer<WTButton> m_riskTestBtn;
    QPointer<QVBaseView> m_zhszBaseView;
    QPointer<QLabel> m_userSetLabel;
    QPointer<QVBaseView> m_modifyPwdBtnView;
    QPointer<WTButton> m_modifyPwdBtn;
    QPointer<QVBaseView> m_helpView;
    QPointer<WTButton> m_helpBtn;
    QPointer<QVBaseView> m_loginOutView;
    QPointer<WTButton> m_logoutBtn;
    QPointer<QVBaseView> m_downBtnMenuBaseView;
    QPointer<QVBaseView> m_linkLostView;
    QPointer<QLabel> m_linkLostLabel;
    QPointer<WTButton> m_reconnectBtn;
};
