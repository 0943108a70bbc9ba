#pragma once

#include "Platform/ViewController.h"

#include <QPointer>
#include <QStringList>

class QListWidget;
class QProgressBar;

// The common part of the small list menus: one single-column list of titles, an
// optional check mark on the row subSelectedIndex, and a busy spinner that can be
// shown at the centre of the menu. Subclasses fill the titles at load and react to
// a selection or a click. GUI thread only.
class QVSubMenuViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr qint64 NoRow = -1;
    static constexpr int SpinnerSize = 16;

    explicit QVSubMenuViewController(QObject* parent = nullptr);
    ~QVSubMenuViewController() override;

    QStringList subMenuItemsArray() const { return m_items; }
    qint64 subSelectedIndex() const { return m_selectedIndex; }
    QListWidget* subMenuTable() const;
    QProgressBar* progressIndicator() const;
    bool isProgressIndicatorShown() const;
    // True when the row shows the check mark.
    bool hasCheckMark(int row) const;

    // Removes the spinner shown by showProgressIndicator.
    void finishedLoadData();

protected:
    QWidget* loadView() override;
    void setSubMenuItemsArray(const QStringList& items);
    void setSubSelectedIndex(qint64 row);
    void setShowsCheckMark(bool shows) { m_showsCheckMark = shows; }
    // The row of a title, NoRow when it is none of them.
    qint64 rowOfTitle(const QString& title) const;
    qint64 selectedRow() const;
    void reloadData();
    // Shows the spinner and removes it again at the next turn of the event loop.
    void showProgressIndicator();

    // A row became selected (by the user or the program).
    virtual void tableViewSelectionDidChange() {}
    // The user clicked a row.
    virtual void tableViewClicked() {}

private:
    QStringList m_items;
    qint64 m_selectedIndex = NoRow;
    bool m_showsCheckMark = false;
    QPointer<QListWidget> m_table;
    QPointer<QProgressBar> m_spinner;
};
