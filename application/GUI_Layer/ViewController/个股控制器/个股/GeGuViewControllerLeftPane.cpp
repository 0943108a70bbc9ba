/*
 * Builds the single-stock page's left pane and splits the page between it and a content pane that
 * a tab bar controller fills. loadView creates the views and wires the two switch buttons, and
 * viewDidLoad reads the market-page table, shows the thumbnail list, styles, themes and lays out.
 * Each button shows its list in the left pane and hides the other. A row switch in either list
 * passes its parameters to the page and clears the selection of the other list. The thumbnail list
 * is made on first access and the assistant list on the first click of its button.
 */
#include "GeGuViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTable.h"
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/AppKit/QVTabbarController.h"
#include "GUI_Layer/AppKit/QVThemeManager.h"
#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"
#include "GUI_Layer/ViewController/DingPanZhuShouViewController.h"
#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"
#include "GUI_Layer/ViewController/个股控制器/个股/PageBarButtonStyle.h"
#include "GUI_Layer/ViewController/个股控制器/盘口数据/PanKouColors.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"
#include "Public/AppNotifications.h"

using namespace Qt::StringLiterals;

namespace {

QVButton* makeSwitchButton(const QString& title, QWidget* parent)
{
    auto* button = new QVButton(parent);
    button->setText(title);
    return button;
}

// Adds left and bottom edges on top of the shared bar look.
void styleSwitchButton(QVButton* button)
{
    applyPageBarButtonStyle(button);
    button->setLeftBorder(true);
    button->setBottomBorder(true);
}

// False for a null list, a list with no selection value, or an empty selection.
bool hasSelectedRows(const QVBaseTableViewController* list)
{
    return list && list->selectedRowIndexs() && !list->selectedRowIndexs()->empty();
}

} // namespace

// Both panes are children of the page, and the buttons are children of the left pane. Installing
// this controller as event filter routes the events of the page and the pane to its eventFilter.
QWidget* GeGuViewController::loadView()
{
    auto* page = new QVBaseView;
    page->setBackgroundColor(Qt::white);
    m_leftView = new QVBaseView(page);
    m_contentView = new QVBaseView(page);
    m_thumbnailBtn = makeSwitchButton(u"列表"_s, m_leftView);
    m_dingpanBtn = makeSwitchButton(u"盯盘助手"_s, m_leftView);
    connect(m_thumbnailBtn, &QVButton::clicked, this, &GeGuViewController::thumbnailBtnClick);
    connect(m_dingpanBtn, &QVButton::clicked, this, &GeGuViewController::dingpanBtnClick);
    page->installEventFilter(this);
    m_leftView->installEventFilter(this);
    return page;
}

void GeGuViewController::viewDidLoad()
{
    QVBaseViewController::viewDidLoad();
    // The guard keeps a second viewDidLoad from making a second tab bar; its view is the content
    // pane.
    if (!m_geGuStockTypeTabbarController) {
        m_geGuStockTypeTabbarController = new QVTabbarController(this, &notificationCenter());
        m_geGuStockTypeTabbarController->setView(m_contentView);
    }
    m_currentTime = 0;
    m_leftDeltaX = m_leftPaneWidth;
    readMarketPageRelation();
    // The thumbnail list is shown and marked as the current list before styling, so layoutLeftPane
    // below already finds it parented to the left pane.
    showList(thumbnailTableViewController());
    thumbnailTableViewController()->setIsCurrentListOfSuperController(true);
    styleViews();
    observeNotifications();
    // Theme type 1 takes the black theme; any other value takes the white one.
    if (QVThemeManager::currentThemeType() == 1)
        resetThemeToBlack();
    else
        resetThemeToWhite();
    // Runs last, once every view it positions exists.
    layoutPanes();
}

// A missing or unreadable table leaves every market to the A-share container.
void GeGuViewController::readMarketPageRelation()
{
    // An empty configured path falls back to the default table path.
    const QString path = m_parts.marketPageRelationPath.isEmpty() ? defaultMarketPageRelationPath()
                                                                  : m_parts.marketPageRelationPath;
    m_marketPageRelationDic = PropertyList::readDictionary(path).value_or(QVariantMap());
}

void GeGuViewController::styleViews()
{
    m_contentView->setLeftBorder(true);
    m_contentView->setBorderWidth(2.0);
    m_contentView->setBorderColor(PanKouColors::ColumnSeparator);
    // The order is thumbnail then assistant; selectSwitchButton walks this list.
    m_btnsMArr = {m_thumbnailBtn, m_dingpanBtn};
    for (QVButton* button : std::as_const(m_btnsMArr))
        styleSwitchButton(button);
}

QVBaseView* GeGuViewController::leftView()
{
    // view() loads the view if needed, so these accessors never return a member that is still
    // unset.
    view();
    return m_leftView;
}

QVBaseView* GeGuViewController::contentView()
{
    view();
    return m_contentView;
}

QVButton* GeGuViewController::thumbnailBtn()
{
    view();
    return m_thumbnailBtn;
}

QVButton* GeGuViewController::dingpanBtn()
{
    view();
    return m_dingpanBtn;
}

// ---- Layout: the left pane keeps its width (none while collapsed); the content pane the rest.

void GeGuViewController::layoutPanes()
{
    // Example: a 1000×600 view with a pane width of 200.7 gives a left pane of 0..200 and content
    // at x 200, width 800. A negative width gives 0, and a view narrower than the pane gives
    // content width 0.
    const QSize size = view()->size();
    const int left = int(std::max(0.0, m_leftPaneWidth));
    m_leftView->setGeometry(0, 0, left, size.height());
    m_contentView->setGeometry(left, 0, std::max(0, size.width() - left), size.height());
    layoutLeftPane();
}

void GeGuViewController::layoutLeftPane()
{
    const QSize size = m_leftView->size();
    // The lists take the height above the switch-button row, clamped at 0.
    const int listHeight = std::max(0, size.height() - SwitchButtonHeight);
    // Only lists whose view is already loaded and sits in the left pane are sized. Checking
    // isViewLoaded first keeps this from loading a list's view.
    for (ViewController* list : {static_cast<ViewController*>(m_thumbnailTableViewController),
                                 static_cast<ViewController*>(m_dingPanZhuShouVC)})
        if (list && list->isViewLoaded() && list->view()->parentWidget() == m_leftView)
            list->view()->setGeometry(0, 0, size.width(), listHeight);
    // Example: a width of 201 gives the thumbnail button 0..100 and the assistant button 100..201.
    // The odd pixel goes to the right button.
    const int half = size.width() / 2;
    m_thumbnailBtn->setGeometry(0, listHeight, half, SwitchButtonHeight);
    m_dingpanBtn->setGeometry(half, listHeight, size.width() - half, SwitchButtonHeight);
}

// ---- The two lists

ThumbnailTableViewController* GeGuViewController::thumbnailTableViewController()
{
    if (m_thumbnailTableViewController)
        return m_thumbnailTableViewController;
    // A factory in m_parts, when set, replaces the default construction.
    m_thumbnailTableViewController =
        m_parts.makeThumbnail ? m_parts.makeThumbnail(this)
                              : new ThumbnailTableViewController(QVTableServices{.notifications = &notificationCenter()}, this);
    // The callbacks hold a QPointer, so a call after this controller is destroyed does nothing.
    const QPointer<GeGuViewController> self(this);
    m_thumbnailTableViewController->setRowSwitchCallBack([self](const QVariantMap& params) {
        if (self)
            self->thumbnailRowSwitched(params);
    });
    m_thumbnailTableViewController->setButtonSelectCallBack([self] {
        if (self)
            self->thumbnailButtonSelected();
    });
    return m_thumbnailTableViewController;
}

void GeGuViewController::showList(ViewController* list)
{
    // view() loads the list's view if needed. Reparenting only on a change avoids a needless
    // setParent.
    QWidget* listView = list->view();
    if (listView->parentWidget() != m_leftView)
        listView->setParent(m_leftView);
    listView->show();
    // lower() stacks the list under its siblings in the pane, the buttons and the other list.
    listView->lower();
    layoutLeftPane();
}

void GeGuViewController::selectSwitchButton(QVButton* pressed)
{
    // Selects only the button equal to pressed; a button outside the list leaves both unselected.
    for (QVButton* button : std::as_const(m_btnsMArr))
        button->setIsSelected(button == pressed);
}

void GeGuViewController::thumbnailBtnClick()
{
    view();
    // A click on the already selected button does not switch. It posts the jump notification with
    // the table id and clears the table's selection.
    if (m_thumbnailBtn->isSelected()) {
        notificationCenter().post(AppNotification::jumpToQuotationTableNotification,
                                  QVariant::fromValue(thumbnailTableViewController()->tableID()));
        if (QVListTable* table = thumbnailTableViewController()->myTable())
            table->deselectAll();
        return;
    }
    selectSwitchButton(m_thumbnailBtn);
    showList(thumbnailTableViewController());
    // The isViewLoaded check keeps hiding from loading the assistant's view.
    if (m_dingPanZhuShouVC && m_dingPanZhuShouVC->isViewLoaded())
        m_dingPanZhuShouVC->view()->hide();
}

void GeGuViewController::dingpanBtnClick()
{
    view();
    // A second click on the selected assistant button does nothing.
    if (m_dingpanBtn->isSelected())
        return;
    selectSwitchButton(m_dingpanBtn);
    // The assistant list and its callback are made once, on the first click.
    if (!m_dingPanZhuShouVC) {
        m_dingPanZhuShouVC = m_parts.makeDingPan
                                 ? m_parts.makeDingPan(this)
                                 : new DingPanZhuShouViewController(QVTableServices{.notifications = &notificationCenter()}, this);
        const QPointer<GeGuViewController> self(this);
        m_dingPanZhuShouVC->setRowSwitchCallBack([self](const QVariantMap& params) {
            if (self)
                self->dingPanRowSwitched(params);
        });
    }
    showList(m_dingPanZhuShouVC);
    if (m_thumbnailTableViewController && m_thumbnailTableViewController->isViewLoaded())
        m_thumbnailTableViewController->view()->hide();
}

void GeGuViewController::thumbnailRowSwitched(const QVariantMap& params)
{
    view();
    // The button text follows the thumbnail table's title.
    const QString title = thumbnailTableViewController()->tableTitle();
    if (m_thumbnailBtn->text() != title)
        m_thumbnailBtn->setText(title);
    setParams(params);
    updatePageControllerView();
    // Only an assistant list that has been made is cleared.
    if (m_dingPanZhuShouVC)
        leaveSelection(m_dingPanZhuShouVC->currentList());
}

void GeGuViewController::dingPanRowSwitched(const QVariantMap& params)
{
    setParams(params);
    updatePageControllerView();
    // A null list is handled by hasSelectedRows.
    leaveSelection(m_thumbnailTableViewController);
}

// Only one list of the pane shows a selected row.
void GeGuViewController::leaveSelection(QVBaseTableViewController* list)
{
    // A list without selected rows keeps its current-list flag.
    if (!hasSelectedRows(list))
        return;
    list->setSelectedRowIndexs(std::nullopt);
    // The flag setter is picked by concrete type. A list of any other type only loses its indices
    // and table selection.
    if (auto* small = qobject_cast<ThumbnailTableViewController*>(list))
        small->setIsCurrentListOfSuperController(false);
    else if (auto* ranking = qobject_cast<DingPanAssistantTableViewController*>(list))
        ranking->setIsCurrentListOfSuperController(false);
    if (QVListTable* table = list->myTable())
        table->deselectAll();
}

void GeGuViewController::thumbnailButtonSelected()
{
    // Takes the switch path only, so this never posts the jump notification.
    if (!thumbnailBtn()->isSelected())
        thumbnailBtnClick();
}

// Forwards the step to the list whose button is selected; with neither button selected, nothing
// happens.
void GeGuViewController::stepLeftList(int step)
{
    if (m_thumbnailBtn->isSelected())
        thumbnailTableViewController()->geGuPageSwitchWithDelta(step);
    else if (m_dingpanBtn->isSelected() && m_dingPanZhuShouVC && m_dingPanZhuShouVC->currentList())
        m_dingPanZhuShouVC->currentList()->geGuPageSwitchWithDelta(step);
}
