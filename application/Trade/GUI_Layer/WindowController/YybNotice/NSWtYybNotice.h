#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeWindow.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class ReadOnlyHtmlView;
class configmanager;

// The floating window of a broker branch's notice: the notice's HTML in a read-only view (no
// script, no resource loaded, no link followed) over two check boxes, "不再提示" and
// "今天不再提示", which stop the notice from coming back. The boxes are read from the trade
// configuration ("WT_TipDlg_ShowAgain", "WT_TipDlg_ShowToday" of section "system"; 1, the
// default, is a box off) when the window loads and written when it closes, for the next notice.
// Whether and when a notice shows is the account's decision. One window per account, kept by it.
// GUI thread only.
class NSWtYybNotice : public QVBaseTradeWindow
{
    Q_OBJECT

public:
    static constexpr int DefaultWidth = 480;
    static constexpr int DefaultHeight = 360;
    static const QString Title;

    // Null members take the shared ones.
    struct Collaborators
    {
        NotificationCenter* center = nullptr;
        const configmanager* config = nullptr;
    };

    NSWtYybNotice();
    explicit NSWtYybNotice(const Collaborators& collaborators);

    // Fills the branch-notice slot of TradeWindowHooks: the account's window, made on first use,
    // shows the notice.
    static void registerBranchNotice();

    const QString& strShowTip() const { return m_strShowTip; }
    // The HTML the next showWindow shows; a null text keeps the page shown before.
    void setStrShowTip(const QString& html) { m_strShowTip = html; }

    void windowDidLoad() override;
    void showWindow() override;
    // Stores the boxes when its own window closes.
    void windowWillClose(const Notification& notification) override;
    void jyWindowShouldReloadThemes() override;
    void upThemes();

    // Null until the window is built.
    ReadOnlyHtmlView* wkNotice() const { return m_wkNotice; }
    QCheckBox* chkBtn() const { return m_chkBtn; }
    QCheckBox* chkToday() const { return m_chkToday; }

protected:
    QWidget* loadWindow() override;

private:
    const configmanager& config() const;
    void restoreBoxes();
    void storeBoxes();

    const configmanager* m_config;
    QString m_strShowTip;
    QPointer<ReadOnlyHtmlView> m_wkNotice;
    QPointer<QCheckBox> m_chkBtn;
    QPointer<QCheckBox> m_chkToday;
};
