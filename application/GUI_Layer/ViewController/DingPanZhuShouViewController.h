#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "GUI_Layer/ViewController/DingPanAssistantAlternateDelegate.h"
#include "Platform/ViewController.h"

#include <QList>
#include <QPoint>
#include <QVariant>

#include <functional>
#include <optional>

class DingPanAssistantTableViewController;
class QScrollArea;
class QVBaseView;

// The monitoring assistant of the single-stock page's left pane: one ranking list per entry
// of the list resource ("headText", "sortOrder", "dataTypes"), stacked in a scroll area, 178 pt
// each. The head of the list at the top edge sticks there while the stack scrolls; lists that
// touch an edge or come into view reload. A list's zoom button enlarges it to fill the pane and
// restores the stack where it was. Choosing a row in any list clears the others' selection and
// makes that list currentList, the one the page's wheel steps through.
//
// Like rows of a table, a list's view is in the stack only while its row is in view, so lists
// scrolled away neither poll nor keep subscriptions. The resource is read when the view first
// appears, and again at later appearances while it is missing.
//
// Contract: GUI thread only.
class DingPanZhuShouViewController : public ViewController, public DingPanAssistantAlternateDelegate
{
    Q_OBJECT

public:
    using RowSwitchCallBack = std::function<void(const QVariantMap& stock)>;

    static constexpr int ListHeight = 178;
    static constexpr int StackedRows = 8;

    explicit DingPanZhuShouViewController(const QVTableServices& services = {}, QObject* parent = nullptr);
    ~DingPanZhuShouViewController() override;

    // The list resource bundled with the program.
    static QString defaultListsResourcePath();
    void setListsResourcePath(const QString& path) { m_listsResourcePath = path; }

    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

    // An empty block is ignored; lists configured before keep the block they took.
    void setRowSwitchCallBack(const RowSwitchCallBack& block);
    void cancelOtherListSelection(qint64 index) override;
    // The action of every list's zoom button: enlarges the list when the button is on,
    // restores the stack when it is off. Other senders are ignored.
    void zoomButtonClick(QObject* sender);

    qint64 numberOfRowsInTableView() const;
    int heightOfRow() const;
    // The outer list lays out its rows again.
    void reloadData();
    void scrollViewIsScrolling();
    void frameDidChange();

    DingPanAssistantTableViewController* currentList() const { return m_currentList; }
    const QVariantList& listsArrays() const { return m_listsArrays; }
    const QList<DingPanAssistantTableViewController*>& defaultDingPanAssistantVCArray() const { return m_defaultLists; }
    const QList<DingPanAssistantTableViewController*>& tempDingPanAssistantVCArray() const { return m_tempLists; }
    const std::optional<QList<int>>& visibleListsArray() const { return m_visibleListsArray; }
    bool isEnlarge() const { return m_isEnlarge; }
    bool isViewShowed() const { return m_isViewShowed; }
    double headViewOffset() const { return m_headViewOffset; }
    QPoint scrollPoint() const { return m_scrollPoint; }
    QScrollArea* dingPanContainerScrollView() const { return m_scrollView; }
    QVBaseView* contentView() const { return m_contentView; }

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readLists();
    void configureList(int row, DingPanAssistantTableViewController* list);
    // Puts the views of the rows in view into the stack and takes the others out.
    void tileRows();
    void takeOut(QWidget* listView);
    void changeTableHeaderViewFrame(double y);
    void refreshNewDisplayLists(double y, double height);
    void enlarge(DingPanAssistantTableViewController* list);
    void restore();
    void showZoomImages(DingPanAssistantTableViewController* list, bool enlarged);

    QVTableServices m_services;
    QString m_listsResourcePath;
    QVBaseView* m_contentView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_rowsView = nullptr;
    QVariantList m_listsArrays;
    bool m_listsRead = false;
    QList<DingPanAssistantTableViewController*> m_defaultLists;
    QList<DingPanAssistantTableViewController*> m_tempLists;
    std::optional<QList<int>> m_visibleListsArray;
    DingPanAssistantTableViewController* m_currentList = nullptr;
    RowSwitchCallBack m_rowSwitchCallBack;
    bool m_isEnlarge = false;
    bool m_isViewShowed = false;
    double m_headViewOffset = 0;
    QPoint m_scrollPoint;
};
