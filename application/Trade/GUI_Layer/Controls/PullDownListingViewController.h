#pragma once

#include "Platform/ViewController.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class Popover;
class PullDownListingViewControllerDelegate;
class QAbstractButton;
class QStandardItemModel;
class QTableView;
class QVBaseTradeView;
class QVTableRowView_Hover;
class TradeLayoutRegistry;

// A short list of texts in a transient panel under a button, that reports the row the user picks
// and closes (as it does on a click elsewhere). The current row carries a mark; rows light up
// under the pointer; both panel and list follow the trade skin. Each fill opens a new panel,
// show() reopens the last one. The delegate must outlive the controller (its owner keeps it).
// The view comes from the trade layout "PullDownListingViewController": a QVBaseTradeView with a
// QTableView named "listTableView". GUI thread only.
class PullDownListingViewController : public ViewController
{
    Q_OBJECT

public:
    static const QString LayoutName;
    static constexpr int RowHeight = 25;
    static constexpr int MaxListHeight = 180;

    // A null registry means the shared one.
    explicit PullDownListingViewController(QObject* parent = nullptr, const TradeLayoutRegistry* layouts = nullptr);
    ~PullDownListingViewController() override;

    // Nothing for no items; else keeps them, sizes the list to them and opens it under the button.
    void setMenuItemArray(const QStringList& items, qint64 selectedRow, PullDownListingViewControllerDelegate* delegate,
                          QAbstractButton* button);
    // Opens the last panel again; nothing before the first fill.
    void show();
    qint64 getSeletedRow() const { return m_seletedRow; }
    void setSeletedRow(qint64 row) { m_seletedRow = row; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    QStringList subMenuItemsArray() const { return m_subMenuItemsArray; }
    void upThemes();

    int numberOfRowsInTableView() const;
    // The user picked the row: it becomes current, the panel closes and the delegate hears of it.
    bool tableViewShouldSelectRow(qint64 row);

    QTableView* listTableView() const;
    QVBaseTradeView* jyContentView() const;
    Popover* popover() const { return m_popover.get(); }

    void viewDidLoad() override;

protected:
    QWidget* loadView() override;

private:
    void reloadData();
    void showPopover();

    const TradeLayoutRegistry* m_layouts;
    QStringList m_subMenuItemsArray;
    qint64 m_seletedRow = 0;
    qint64 m_tag = 0;
    PullDownListingViewControllerDelegate* m_delegate = nullptr;
    QPointer<QAbstractButton> m_showButton;
    QPointer<QTableView> m_listTableView;
    QPointer<QVBaseTradeView> m_jyContentView;
    QStandardItemModel* m_rows;
    QVTableRowView_Hover* m_rowView;
    std::unique_ptr<Popover> m_popover;
};
