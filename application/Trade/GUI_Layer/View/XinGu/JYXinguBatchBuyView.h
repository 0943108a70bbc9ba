#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/NewShareBatchRequester.h"

#include <QList>
#include <QVariantMap>

class AlertPresenter;
class CTradeReplyData;
class JYXinguAmountDelegate;
class JYXinguBatchBuyTableModel;
class NotificationCenter;
class QLabel;
class QModelIndex;
class QTableView;
class TimerFactory;
class UserModel;
class WTButton;
class configmanager;
class notificationManager;

// The batch subscription view of the new-share page: today's new shares of the active account
// (the broker's "cx_xginfo" list from the account cache, else the day's calendar entries) with
// each share's maximum amount, asked for one share at a time, and an editable amount; its
// requester (NewShareBatchRequester) holds the list, builds the requests and reads the replies. The user
// ticks shares and presses OK; after one confirmation one subscription order goes out per ticked
// share, and each accepted order shows a desktop notification and refreshes the query tables.
//
// Amounts keep to the share's lot (500 or 1000) and never pass its maximum. Ticks are the user's:
// a new list and the resets after the confirmation or the amount alert tick every listed share,
// nothing else changes them. The list and its maps change only on the GUI thread: "data_ready"
// and replies arrive on trade-library threads and are carried over first. GUI thread otherwise.
class JYXinguBatchBuyView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static const QString LayoutName;
    // The table's identifier: the request type of the list it accepts.
    static const QString ListIdentifier;

    // Null members take the shared ones.
    struct Collaborators
    {
        const UserManager* users = nullptr;
        NotificationCenter* center = nullptr;
        AlertPresenter* alerts = nullptr;
        TimerFactory* timers = nullptr;
        const configmanager* config = nullptr;
        notificationManager* notifications = nullptr;
    };

    explicit JYXinguBatchBuyView(QWidget* parent = nullptr);
    JYXinguBatchBuyView(const Collaborators& collaborators, QWidget* parent = nullptr);
    ~JYXinguBatchBuyView() override;

    void didLoad() override;
    void didAppear() override;
    void didDisappear() override;
    void reloadTradeData() override;
    void reloadClearTradeDataWithType(qint64 kind) override;
    void reloadThemes() override;
    int OnTradeRsponceNotify(CTradeResponse* response) override;

    // The maximum-amount query of one share, without pushes.
    void requestKSGSLWithStockCode(const QString& code, const QString& price);
    void sendShenGouRequestByParamModal(const JYShenGouParamModel& order);
    // OK disabled and no share ticked; clearing empties the list, reloading ticks every listed
    // share again and redraws.
    void resetDataForClearTableData(bool clearTableData, bool upTableView);
    // Only a change restyles the button.
    void setOkButtonStateWithCanEnabled(bool enabled);
    void clickOkButton();
    // The amount of a listed row takes the focus.
    void clickTableViewRow(const QModelIndex& index);

    const JYShenGouTableDataSource& tableDataSource() const { return m_requester.list(); }
    JYXinguBatchBuyTableModel* model() const { return m_model; }
    QTableView* batchTableView() const { return m_batchTableView; }
    WTButton* okButton() const { return m_okButton; }
    QVBaseTradeView* imageBaseView() const { return m_imageBaseView; }
    QLabel* imageView() const { return m_imageView; }
    QLabel* imageNameLabel() const { return m_imageNameLabel; }
    QLabel* todayLabel() const { return m_todayLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void layoutControls();
    void onDataReady(const QVariantMap& notice);
    void takeReply(const CTradeReplyData& reply);
    void takeOrderReply(const QString& contractNumber);
    QString confirmationText(const QList<JYShenGouParamModel>& batch) const;
    void confirmBatch(const QList<JYShenGouParamModel>& batch);
    void showAmountAlert();
    void showWarning(const QString& message);
    void setEmptyStateShown(bool shown);
    void styleOkButton();
    void upThemes();
    NotificationCenter& center() const;
    TimerFactory& timers() const;
    const configmanager& config() const;
    notificationManager& notifications() const;

    const Collaborators m_with;
    NewShareBatchRequester m_requester;
    bool m_okEnabled = true;

    QLabel* m_todayLabel = nullptr;
    WTButton* m_okButton = nullptr;
    QTableView* m_batchTableView = nullptr;
    QVBaseTradeView* m_imageBaseView = nullptr;
    QLabel* m_imageView = nullptr;
    QLabel* m_imageNameLabel = nullptr;
    JYXinguBatchBuyTableModel* m_model = nullptr;
    JYXinguAmountDelegate* m_rowView = nullptr;
};
