#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/JYWaitIndicator.h"
#include "Trade/GUI_Layer/Controls/PullDownDateVCDelegate.h"
#include "Trade/TradeQueryRequester.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class CTradeDataTableNew;
class CTradeReplyData;
class CustomInfo;
class JYProgressIndicator;
class NotificationCenter;
class PullDownDateVC;
class QCheckBox;
class QLabel;
class QTableView;
class QVTableRowView_Highlight;
class QuoteLoginService;
class TimerFactory;
class TradeLayoutRegistry;
struct TradeQueryLayout;
class TradeQueryTableModel;
class TradeQueryTemplateDelegate;
class UserModel;
class WTButton;
class configmanager;

// The one table of every account query: holdings, orders, deals, fund details, new-share queries
// and transfer records, chosen by its layout's query type; its requester (TradeQueryRequester)
// builds the requests, reads the replies and keeps the range. It queries each time it is shown, on
// refresh, after accepted orders and transfers ("refreshdata_after_weituo") and when the trade
// data reload; cached types (holdings, today's deals) refill from the account cache on
// "data_ready". It keeps its own copy of the reply table and changes it only on the GUI thread.
// A refresh the user did not ask for, failed by a link that never carried it to the broker, is
// not reported: it goes again after the next login ("wtlogin_success").
// Rows are coloured by side or by profit; the user's header sort and selection survive refreshes;
// columns whose fields a non-empty reply lacks are hidden. A spinner turns in place of the
// refresh button while a query is under way, and stops by itself when no answer comes.
//
// History queries run over a range picked in the date picker, whose title is remembered per
// account and view name; a failed query puts the range back to today and, when it was another
// range, runs once more. A view without a date button always asks for the server's today.
//
// Today's orders can be cancelled: a switch limits the list to cancellable orders, three buttons
// cancel every, every buy or every sell order listed (with the switch off they first ask the
// broker for the cancellable ones), a double-click cancels one. The user confirms; the orders are
// copied when the confirmation is built, so a refresh under it cannot change what is cancelled.
// GUI thread only, replies and "data_ready" aside.
class TradeQueryTemplate : public QVBaseTradeView, public PullDownDateVCDelegate
{
    Q_OBJECT

public:
    static const QString XinguWeituoQuery;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        NotificationCenter* center = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        const QuoteLoginService* login = nullptr;
        const CustomInfo* customInfo = nullptr;
        const TradeLayoutRegistry* layouts = nullptr;
        const configmanager* config = nullptr;
    };

    using OrderToCancel = TradeQueryRequester::OrderToCancel;

    TradeQueryTemplate(const TradeQueryLayout& layout, QWidget* parent = nullptr);
    TradeQueryTemplate(const TradeQueryLayout& layout, QWidget* parent, const Collaborators& collaborators);
    ~TradeQueryTemplate() override;

    // Registers the nine query layouts by name.
    static void registerLayouts(TradeLayoutRegistry& registry);

    // The table's identifier read as an integer; 0 for one that is not a number.
    qint64 queryType() const;
    void setDelegate(TradeQueryTemplateDelegate* delegate) { m_delegate = delegate; }
    // Forces the column's visibility until a non-empty reply decides again.
    void setColumnHidden(bool hidden, const QString& identifier);
    void setDateSelectorHidden(bool hidden);
    void resetAllData();
    const QHash<QString, QString>& specialColumns() const { return m_specialColumns; }

    void didLoad() override;
    void didAppear() override;
    void reloadTradeData() override;
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    int OnTradeRsponceNotify(CTradeResponse* response) override;
    void clickOkButtonReturnBeginDateStr(const QString& beginDate, const QString& endDate,
                                         const QString& title) override;

    void clickSelectedDateButton();
    void clickRefreshButton();
    // The cancellable-orders switch changed.
    void onChkKeCheWt();
    void cancelAll();
    void cancelBuy();
    void cancelSell();
    void doubleClickTableViewRow(int row);
    // Sorts by the column's first field the reply table has, and keeps the sort for refreshes.
    void tableViewSortDescriptorsDidChange(const QString& identifier, bool ascending);
    void setDateForBegin(const QString& begin, const QString& end, const QString& title);

    QString beginDate() const { return m_requester.beginDate(); }
    QString endDate() const { return m_requester.endDate(); }
    QTableView* table() const;
    WTButton* selectedDateButton() const;
    WTButton* btnRefresh() const;
    JYProgressIndicator* jyProgressIndicator() const;
    QList<WTButton*> cancelButtons() const;
    QCheckBox* chkKecheWT() const;
    // The cancel type the next cancellable-orders query carries; "" when none is pending.
    QString wtCancelType() const { return m_requester.pendingCancelType(); }
    PullDownDateVC* pullDownDateVC() const { return m_pullDownDateVC; }
    const CTradeDataTableNew& tableData() const { return *m_tableData; }
    QList<int> currentSelectedRowIndexs() const { return m_currentSelectedRowIndexs; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(const TradeQueryLayout& layout);
    void layoutControls();
    // Not asked for by the user: after an order or a cancellation, on a reload, after a login.
    void refreshInBackground();
    void refresh(bool inBackground);
    // With the current range.
    void requestByType(qint64 type, bool inBackground);
    void sendQuery(qint64 type, bool cancellableOnly, bool inBackground);
    bool isNewShareOrders() const;
    QString today() const;
    // The "dataid" of the request the reply answers, "" without one.
    void takeReply(const CTradeReplyData& reply, const QString& requestDataId, bool brokerAnswered);
    // A notice that may come on a trade-library thread is handled on the GUI thread while the view lives.
    using NoticeHandler = std::function<void(TradeQueryTemplate& view, const QVariant& object)>;
    void observeOnGuiThread(const QString& name, NoticeHandler handle);
    void onDataReady(const QVariantMap& notice);
    void onWeituoNotify(const QVariant& object);
    void sendKeptQuery();
    // A positive type first refills the table from the account cache's table of that type.
    void refreshTableWithType(qint64 type);
    void sortTableDataWithTableColumnIdentifier(const QString& identifier, bool ascending);
    void setNeedHiddenWithSearchTableColumn();
    void applySpecialColumns();
    void needHideViewWithNowTableViewWidth();
    // The model read anew, the remembered selection restored.
    void reloadTable();
    void showWarning(const QString& message);
    void upRequestRangeDateForActiveUser();
    void takePickerRange();
    void setTodayRange();
    void resetRangeAfterFailure();
    void pressCancelButton(const QString& cancelType);
    void cancelWithType(const QString& cancelType);
    QString confirmationMessage(qsizetype orders) const;
    void chedanShowAlertWithMessage(const QString& message, const QList<OrderToCancel>& orders);
    void refreshAfterCancel();
    // Stops the spinner, empties the table and shows it empty.
    void clearTable();
    void upThemes();
    bool isTableHidden() const;
    NotificationCenter& center() const;
    TimerFactory& timers() const;
    const configmanager& config() const;

    const Collaborators m_with;
    TradeQueryRequester m_requester;
    std::unique_ptr<CTradeDataTableNew> m_tableData;
    PullDownDateVC* m_pullDownDateVC = nullptr;
    QList<int> m_currentSelectedRowIndexs;
    bool m_reloadingTable = false;
    TradeQueryTemplateDelegate* m_delegate = nullptr;
    // Identifier and ascending.
    std::optional<std::pair<QString, bool>> m_clickTableHeadSortDescriptor;
    QHash<QString, QString> m_specialColumns;
    JYWaitIndicator m_waitIndicator;

    QPointer<QVBaseTradeView> m_toolMenuView;
    QPointer<QLabel> m_viewNameLabel;
    QPointer<WTButton> m_selectedDateButton;
    QPointer<WTButton> m_todayButton;
    QPointer<WTButton> m_btnRefresh;
    QPointer<JYProgressIndicator> m_jyProgressIndicator;
    QList<QPointer<WTButton>> m_cancelButtons;
    QPointer<QCheckBox> m_chkKecheWT;
    QPointer<QLabel> m_chkKecheWTLabel;
    QPointer<QTableView> m_table;
    TradeQueryTableModel* m_model = nullptr;
    QVTableRowView_Highlight* m_rowView = nullptr;
};
