#pragma once

#include <QHash>
#include <QString>

// Where the user left an account's trade page: the selected entries of the main menu and of two
// paged views, the order view's buy or sell mode, and per query view the title of the date range
// chosen last. Switching the active account restores these. GUI thread only.
class JYViewStateModel
{
public:
    JYViewStateModel();

    // Indexes 0, buy mode, and "今天" for every query view this model knows from the start
    // (entries stored under other names stay).
    void resetViewStateModel();

    qint64 nJiaoYiViewController_MainView_SelectedIndex() const { return m_mainViewIndex; }
    void setNJiaoYiViewController_MainView_SelectedIndex(qint64 index) { m_mainViewIndex = index; }
    qint64 nJYOtherFromPTWTView_PageView_SelectedIndex() const { return m_otherTradesIndex; }
    void setNJYOtherFromPTWTView_PageView_SelectedIndex(qint64 index) { m_otherTradesIndex = index; }
    qint64 nJYXinGuShenGou_PageView_SelectedIndex() const { return m_newSharesIndex; }
    void setNJYXinGuShenGou_PageView_SelectedIndex(qint64 index) { m_newSharesIndex = index; }
    bool bJYMaiMaiView_isMairu() const { return m_isMairu; }
    void setBJYMaiMaiView_isMairu(bool isMairu) { m_isMairu = isMairu; }
    // View name to date-range title.
    QHash<QString, QString>& aTradeQueryTemplate_RangeDate() { return m_rangeDates; }
    const QHash<QString, QString>& aTradeQueryTemplate_RangeDate() const { return m_rangeDates; }
    void setATradeQueryTemplate_RangeDate(const QHash<QString, QString>& rangeDates) { m_rangeDates = rangeDates; }

private:
    qint64 m_mainViewIndex = 0;
    qint64 m_otherTradesIndex = 0;
    qint64 m_newSharesIndex = 0;
    bool m_isMairu = true;
    QHash<QString, QString> m_rangeDates;
};
