/*
 * Builds the assistant's pane as a scroll area over a rows widget sized for the stacked lists, and
 * creates one list per resource entry once the resource is read. tileRows runs on each reload and
 * each scroll step. It configures a list the first time its row shows, and it keeps in the rows
 * widget only the lists whose rows meet the viewport. m_defaultLists owns the lists in resource
 * order, while m_tempLists is what gets tiled: the same lists in the stack, or only the enlarged
 * one. Each scroll step also moves the sticky head and asks lists at or entering the edges to
 * request data.
 */
#include "GUI_Layer/ViewController/DingPanZhuShouViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVHighlightImageButton.h"
#include "GUI_Layer/ViewController/DingPanAssistantScrollView.h"
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"

#include "Platform/BundleImage.h"
#include "Platform/PropertyList.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const QColor TopBorder(212, 221, 226);
// Only the eight rows of the stack are ever asked to reload.
constexpr int LastRefreshedIndex = 7;

// Keeps only the entries that convert to int, in order. A missing or non-list value gives an empty
// list, and canRequest then stays false for that list.
QList<int> dataTypesOf(const QVariant& value)
{
    QList<int> types;
    for (const QVariant& type : value.toList()) {
        bool isNumber = false;
        const int id = type.toInt(&isNumber);
        if (isNumber)
            types.append(id);
    }
    return types;
}
}

DingPanZhuShouViewController::DingPanZhuShouViewController(const QVTableServices& services, QObject* parent)
    : ViewController(parent), m_services(services), m_listsResourcePath(defaultListsResourcePath())
{
}

DingPanZhuShouViewController::~DingPanZhuShouViewController()
{
    // Each list takes its own view along, before the stack that holds them goes.
    qDeleteAll(m_defaultLists);
}

QString DingPanZhuShouViewController::defaultListsResourcePath()
{
    return u":/DingPanAssistantLists.plist"_s;
}

QWidget* DingPanZhuShouViewController::loadView()
{
    m_contentView = new QVBaseView;
    auto* layout = new QVBoxLayout(m_contentView);
    // The 1-pixel top margin keeps the scroll area clear of the top border set in viewDidLoad.
    layout->setContentsMargins(0, 1, 0, 0);
    m_scrollView = new QScrollArea(m_contentView);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not resizable, so the rows widget keeps the height reloadData gives it and the scroll range
    // follows the number of rows.
    m_scrollView->setWidgetResizable(false);
    m_rowsView = new QWidget;
    m_scrollView->setWidget(m_rowsView);
    layout->addWidget(m_scrollView);
    return m_contentView;
}

void DingPanZhuShouViewController::viewDidLoad()
{
    connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        tileRows();
        scrollViewIsScrolling();
    });
    m_scrollView->viewport()->installEventFilter(this);
    m_contentView->setTopBorder(true);
    m_contentView->setBorderWidth(1);
    m_contentView->setBorderColor(TopBorder);
}

void DingPanZhuShouViewController::viewDidAppear()
{
    m_isViewShowed = true;
    // m_listsRead is set only after a successful read, so a failed read is tried again at each
    // appearance.
    if (!m_listsRead)
        readLists();
    reloadData();
}

void DingPanZhuShouViewController::viewDidDisappear()
{
    m_isViewShowed = false;
}

void DingPanZhuShouViewController::readLists()
{
    const std::optional<QVariantList> lists = PropertyList::readArray(m_listsResourcePath);
    if (!lists)
        return;
    m_listsRead = true;
    m_listsArrays = *lists;
    // Each list is created unconfigured: its zoomButtonTag stays -1 until tileRows configures it
    // when its row first shows.
    for (qsizetype i = 0; i < m_listsArrays.size(); ++i) {
        auto* list = new DingPanAssistantTableViewController(m_services);
        list->setDelegate(this);
        m_defaultLists.append(list);
    }
    m_tempLists = m_defaultLists;
}

void DingPanZhuShouViewController::configureList(int row, DingPanAssistantTableViewController* list)
{
    const QVariantMap entry = m_listsArrays.value(row).toMap();
    list->setHeadText(entry.value(u"headText"_s).toString());
    const QString sortOrder = entry.value(u"sortOrder"_s).toString();
    if (!sortOrder.isEmpty())
        list->setSortOrder(sortOrder);
    list->setDataTypes(dataTypesOf(entry.value(u"dataTypes"_s)));
    // The tag is both the list's row and the mark that it is configured, so configureList runs
    // once per list.
    list->setZoomButtonTag(row);
    QVHighlightImageButton* button = list->zoomButton();
    connect(button, &QAbstractButton::clicked, this, [this, button] { zoomButtonClick(button); });
    // Copies the current block; a block set later reaches only lists configured after it.
    list->setRowSwitchCallBack(m_rowSwitchCallBack);
    if (row == 0) {
        list->setBeFirstResponderWhenAppear(true);
        m_currentList = list;
    }
}

void DingPanZhuShouViewController::setRowSwitchCallBack(const RowSwitchCallBack& block)
{
    if (block)
        m_rowSwitchCallBack = block;
}

qint64 DingPanZhuShouViewController::numberOfRowsInTableView() const
{
    return m_isEnlarge ? 1 : StackedRows;
}

int DingPanZhuShouViewController::heightOfRow() const
{
    // Enlarged, the single row is as tall as the viewport. In the stack each row is 178, so 8 rows
    // make a rows widget 1424 high.
    return m_isEnlarge && m_scrollView ? m_scrollView->viewport()->height() : ListHeight;
}

void DingPanZhuShouViewController::reloadData()
{
    if (!m_rowsView)
        return;
    m_rowsView->resize(m_scrollView->viewport()->width(), int(numberOfRowsInTableView()) * heightOfRow());
    tileRows();
}

void DingPanZhuShouViewController::tileRows()
{
    if (!m_rowsView)
        return;
    const int width = m_rowsView->width();
    const int height = heightOfRow();
    // The visible band runs from the scroll value down one viewport height. With value 300 and a
    // 400-high viewport it spans 300 to 699, so rows 1, 2 and 3 (534 to 711) are tiled and rows 0
    // and 4 are taken out.
    const QRect visible(0, m_scrollView->verticalScrollBar()->value(), width, m_scrollView->viewport()->height());
    for (DingPanAssistantTableViewController* list : std::as_const(m_defaultLists)) {
        // Enlarged, m_tempLists holds one list, so every other list gets -1 here and is taken out.
        const qsizetype row = m_tempLists.indexOf(list);
        const QRect rowRect(0, int(row) * height, width, height);
        if (row < 0 || row >= numberOfRowsInTableView() || !rowRect.intersects(visible)) {
            if (list->isViewLoaded())
                takeOut(list->view());
            continue;
        }
        QWidget* view = list->view();
        if (list->zoomButtonTag() < 0)
            configureList(int(row), list);
        if (view->parentWidget() != m_rowsView)
            view->setParent(m_rowsView);
        view->setGeometry(rowRect);
        view->show();
    }
}

void DingPanZhuShouViewController::takeOut(QWidget* listView)
{
    // Hiding the focused table would pass the focus on to a list still in the stack, and the
    // scroll area would scroll that list into view, undoing the user's scroll.
    const QWidget* focused = QApplication::focusWidget();
    if (focused && listView->isAncestorOf(focused))
        m_scrollView->setFocus(Qt::OtherFocusReason);
    listView->hide();
}

void DingPanZhuShouViewController::scrollViewIsScrolling()
{
    // Skipped while enlarged, so m_scrollPoint keeps the stack's position for restore and the
    // enlarged list's head is left alone.
    if (m_isEnlarge || !m_scrollView)
        return;
    const double y = m_scrollView->verticalScrollBar()->value();
    m_scrollPoint = QPoint(m_scrollView->horizontalScrollBar()->value(), int(y));
    changeTableHeaderViewFrame(y);
    refreshNewDisplayLists(y, m_scrollView->viewport()->height());
}

void DingPanZhuShouViewController::changeTableHeaderViewFrame(double y)
{
    // The row at the top edge gets the head offset. At y = 300, top = floor(300/178) = 1 and its
    // head moves down 300 − 178 = 122; every other head goes back to 0.
    const qsizetype top = qsizetype(std::floor(y / ListHeight));
    if (top < 0 || top >= m_tempLists.size())
        return;
    for (qsizetype i = 0; i < m_tempLists.size(); ++i)
        m_tempLists[i]->setHeadViewOffset(i == top ? y - double(ListHeight) * double(top) : 0);
}

void DingPanZhuShouViewController::refreshNewDisplayLists(double y, double height)
{
    if (y < 0)
        return;
    // first and last are the rows at the top and bottom edges. For y = 300 and height 400, first
    // is 1 and last is int(700/178) = 3, so inner is {2}.
    const int first = int(y / ListHeight);
    const int last = int((y + height) / ListHeight);
    QList<int> inner;
    for (int i = first + 1; i < last; ++i)
        inner.append(i);
    for (int index = first; index <= last; ++index) {
        // Edge rows are never stored in inner, so they request on every scroll step. An inner row
        // requests only if it was not inner the step before, and before the first scroll every row
        // in view requests.
        const bool ask = !m_visibleListsArray || !m_visibleListsArray->contains(index);
        if (ask && index <= LastRefreshedIndex && index < m_tempLists.size())
            m_tempLists[index]->requestForMyTable();
    }
    m_visibleListsArray = inner;
}

void DingPanZhuShouViewController::zoomButtonClick(QObject* sender)
{
    const auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button)
        return;
    if (!button->isChecked()) {
        restore();
        return;
    }
    m_isEnlarge = true;
    for (DingPanAssistantTableViewController* list : std::as_const(m_defaultLists)) {
        const qint64 tag = list->zoomButtonTag();
        // The tag is the list's row, and in the stack m_tempLists is m_defaultLists, so the tag
        // finds the clicked list itself.
        if (list->zoomButton() == button && tag >= 0 && tag < m_tempLists.size())
            enlarge(m_tempLists[tag]);
    }
}

void DingPanZhuShouViewController::enlarge(DingPanAssistantTableViewController* list)
{
    // Only this list is tiled from now on; reloadData at the end sizes its single row to the
    // viewport.
    m_tempLists = {list};
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->baseTable()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->myTableScrollView()->setScrollEnable(true);
    m_currentList = list;
    // Saves the sticky-head offset for restore and shows the head at the list's top while it is
    // enlarged.
    m_headViewOffset = list->headViewOffset();
    list->setHeadViewOffset(0);
    showZoomImages(list, true);
    reloadData();
}

void DingPanZhuShouViewController::restore()
{
    m_isEnlarge = false;
    if (!m_tempLists.isEmpty()) {
        DingPanAssistantTableViewController* list = m_tempLists.first();
        m_tempLists = m_defaultLists;
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->baseTable()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->myTableScrollView()->setScrollEnable(false);
        list->setHeadViewOffset(m_headViewOffset);
        list->setBeFirstResponderWhenAppear(true);
        showZoomImages(list, false);
    }
    // Reloading first restores the stack height of the rows widget, so the single-row scroll range
    // does not clamp the saved scroll value set next.
    reloadData();
    m_scrollView->verticalScrollBar()->setValue(m_scrollPoint.y());
}

void DingPanZhuShouViewController::showZoomImages(DingPanAssistantTableViewController* list, bool enlarged)
{
    QVHighlightImageButton* button = list->zoomButton();
    button->setImage(BundleImage::named(enlarged ? u"dingPanOpen.png"_s : u"dingPanClose.png"_s));
    button->setAlternateImage(BundleImage::named(enlarged ? u"dingPanOpenHighlight.png"_s : u"dingPanCloseHighlight.png"_s));
}

void DingPanZhuShouViewController::cancelOtherListSelection(qint64 index)
{
    // index is a position in m_defaultLists; any other value leaves every selection as it is.
    if (index < 0 || index >= m_defaultLists.size())
        return;
    m_currentList = m_defaultLists[index];
    for (DingPanAssistantTableViewController* list : std::as_const(m_defaultLists)) {
        // The chosen list keeps its selection. Every other selected list loses it and stops
        // re-selecting after pushes.
        if (list == m_currentList || !list->selectedRowIndexs())
            continue;
        list->setSelectedRowIndexs(std::nullopt);
        list->setIsCurrentListOfSuperController(false);
        if (list->myTable())
            list->myTable()->deselectAll();
    }
}

void DingPanZhuShouViewController::frameDidChange()
{
    if (m_isViewShowed)
        reloadData();
}

bool DingPanZhuShouViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is watched, not consumed: the base class's answer is returned unchanged.
    const bool handled = ViewController::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && m_scrollView && watched == m_scrollView->viewport())
        frameDidChange();
    return handled;
}
