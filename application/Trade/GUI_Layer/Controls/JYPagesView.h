#pragma once

#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <limits>

// A trade view that shows one of its pages at a time, chosen by a row of tool-bar buttons (button
// n belongs to page n). Only the page on show is in the view tree; the others are kept aside and
// still follow the trade hooks: a data reload empties them (cause 0), a clear and a skin reload
// reach them as they are. The buttons are styled after the skin: WTButtons by colours and, on the
// pass after upThemes, with top, bottom and right borders (neighbours share one line); plain
// buttons by their title colour and bezel. A button is matched to a page by its "tag" property.
//
// The view owns its pages: a page dropped by a new list is deleted. The buttons stay their host's.
// Replacing the list while a page is on show first takes that page out (it disappears). GUI thread.
class JYPagesView : public QVBaseTradeView
{
    Q_OBJECT

public:
    static constexpr quint64 NoSelection = std::numeric_limits<quint64>::max();
    static constexpr const char* TagProperty = "tag";

    explicit JYPagesView(QWidget* parent = nullptr, const UserManager* users = nullptr);
    ~JYPagesView() override;

    QList<QVBaseTradeView*> pageViews() const;
    // No selection afterwards.
    void setPageViews(const QList<QVBaseTradeView*>& pages);
    QList<QAbstractButton*> toolBarButtons() const;
    // An empty list does nothing; otherwise the buttons are tagged with their positions.
    void setToolBarButtons(const QList<QAbstractButton*>& buttons);
    QVBaseTradeView* selectedView() const { return m_selectedView; }
    quint64 selectedIndex() const { return m_selectedIndex; }
    // Nothing for the index on show or one past the pages; else swaps the pages and restyles.
    void setSelectedIndex(quint64 index);
    void setViewWithNewIndex(quint64 index);
    void removeViewWithOldIndex(quint64 index);
    // Nothing for an index past the buttons.
    void setSelectedButtonWithIndex(quint64 index);
    // Draws the borders again on this pass and styles the buttons for the selection.
    void upThemes();
    bool isToolBarBtnUpThemes() const { return m_isToolBarBtnUpThemes; }

    void reloadTradeData() override;
    void shouldClearTradeDataWithType(qint64 cause) override;
    void reloadThemes() override;

private:
    void styleButton(QAbstractButton& button, bool selected, bool isLast);
    void forEachPageNotOnShow(const std::function<void(QVBaseTradeView& page)>& hook) const;
    void takeOutOfTree(QVBaseTradeView* page);

    QList<QPointer<QVBaseTradeView>> m_pageViews;
    QList<QPointer<QAbstractButton>> m_toolBarButtons;
    QPointer<QVBaseTradeView> m_selectedView;
    quint64 m_selectedIndex = 0;
    bool m_isToolBarBtnUpThemes = false;
};
