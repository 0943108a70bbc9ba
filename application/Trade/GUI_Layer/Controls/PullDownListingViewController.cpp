/*
 * Shows a list of texts as a two-column table, a mark and the text, inside a popover anchored to a
 * button. The layout registered under LayoutName supplies the table. viewDidLoad() attaches the
 * controller's own model and the hover row helper to it and routes presses to
 * tableViewShouldSelectRow(). setMenuItemArray() stores the items, sizes the view and opens a
 * fresh popover. Each reloadData() rebuilds the model from the stored items, the current row and
 * the skin.
 */
#include "Trade/GUI_Layer/Controls/PullDownListingViewController.h"

#include "GUI_Layer/AppKit/QVTableRowView_Hover.h"
#include "Platform/BundleImage.h"
#include "Platform/Popover.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/PullDownListingViewControllerDelegate.h"
#include "Trade/TradeLayoutRegistry.h"
#include "Trade/tools.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString PullDownListingViewController::LayoutName = u"PullDownListingViewController"_s;

namespace {

constexpr int LayoutWidth = 120;
constexpr int MarkColumn = 0;
constexpr int TextColumn = 1;
constexpr int MarkColumnWidth = 22;

// The mark column, then the text.
QWidget* buildLayout()
{
    auto* content = new QVBaseTradeView;
    // The height here is only the starting one; setMenuItemArray() fixes it to the item count.
    content->resize(LayoutWidth, PullDownListingViewController::MaxListHeight);
    auto* table = new QTableView(content);
    table->setObjectName(u"listTableView"_s);
    table->setFrameShape(QFrame::NoFrame);
    table->setShowGrid(false);
    // The current row is shown by the mark column, not by the table's selection.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The minimum section size is set as well so that rows cannot be drawn shorter than RowHeight,
    // which the list height is computed from.
    table->verticalHeader()->setMinimumSectionSize(PullDownListingViewController::RowHeight);
    table->verticalHeader()->setDefaultSectionSize(PullDownListingViewController::RowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return content;
}

[[maybe_unused]] const bool registered = [] {
    TradeLayoutRegistry::sharedInstance().registerLayout(PullDownListingViewController::LayoutName, buildLayout);
    return true;
}();

// Used as the popover panel's palette under the black skin.
QPalette darkAppearance()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 42, 46));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 31, 34));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(55, 57, 62));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

PullDownListingViewController::PullDownListingViewController(QObject* parent, const TradeLayoutRegistry* layouts)
    : ViewController(parent)
    , m_layouts(layouts)
    , m_rows(new QStandardItemModel(this))
    , m_rowView(new QVTableRowView_Hover(this))
{
}

PullDownListingViewController::~PullDownListingViewController() = default;

QWidget* PullDownListingViewController::loadView()
{
    QWidget* built = tools::loadFormNibName(LayoutName, m_layouts);
    return built ? built : ViewController::loadView();
}

void PullDownListingViewController::viewDidLoad()
{
    // This is null when the fallback view is used; upThemes() then skips the background colour.
    m_jyContentView = qobject_cast<QVBaseTradeView*>(view());
    m_listTableView = view()->findChild<QTableView*>(u"listTableView"_s);
    if (!m_listTableView)
        return;
    // A transparent base and viewport let the content view's skin background show through the
    // table.
    QPalette clear = m_listTableView->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_listTableView->setPalette(clear);
    m_listTableView->viewport()->setAutoFillBackground(false);
    m_listTableView->setModel(m_rows);
    m_rowView->attach(m_listTableView);
    // Reacting to the press, not the click, picks the row on mouse-down.
    connect(m_listTableView, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { tableViewShouldSelectRow(index.row()); });
}

void PullDownListingViewController::setMenuItemArray(const QStringList& items, qint64 selectedRow,
                                                     PullDownListingViewControllerDelegate* delegate,
                                                     QAbstractButton* button)
{
    if (items.isEmpty())
        return;
    m_subMenuItemsArray = items;
    m_delegate = delegate;
    m_seletedRow = selectedRow;
    m_showButton = button;
    // The list height follows the rows up to the cap: 3 items give 75, while 10 items would give
    // 250 and are capped at 180, so the list scrolls.
    const int height = qMin(RowHeight * int(items.size()), MaxListHeight);
    // Fixed in policy too, or the panel would grow to a window's least size around it.
    view()->setFixedSize(view()->width(), height);
    view()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    reloadData();
    // Each fill makes a new popover; resetting the unique_ptr destroys the previous one.
    m_popover = std::make_unique<Popover>();
    m_popover->setContentViewController(this);
    showPopover();
    // The theme is applied after the popover exists, because its palette goes to the popover's
    // panel.
    upThemes();
}

void PullDownListingViewController::show()
{
    upThemes();
    reloadData();
    showPopover();
}

void PullDownListingViewController::showPopover()
{
    // This is a no-op before the first fill, or once the anchoring button has been destroyed.
    if (m_popover && m_showButton)
        m_popover->showRelativeTo(m_showButton);
}

void PullDownListingViewController::upThemes()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (m_popover)
        m_popover->panel()->setPalette(skin.jyThemes() == JYThemesManage::BlackSkin ? darkAppearance() : QPalette());
    if (m_jyContentView)
        m_jyContentView->setJyBackgroundColor(skin.jyPullDownListVC_ContentViewView_BgColor());
}

QTableView* PullDownListingViewController::listTableView() const
{
    return m_listTableView;
}

QVBaseTradeView* PullDownListingViewController::jyContentView() const
{
    return m_jyContentView;
}

int PullDownListingViewController::numberOfRowsInTableView() const
{
    return int(m_subMenuItemsArray.size());
}

bool PullDownListingViewController::tableViewShouldSelectRow(qint64 row)
{
    // The new row is stored before reloading so that the mark moves; the delegate hears last and
    // gets the controller, so it can read tag() and the items.
    m_seletedRow = row;
    if (m_popover)
        m_popover->close();
    reloadData();
    if (m_delegate)
        m_delegate->selectedTableViewFromRow(row, this);
    return true;
}

// The rows as the table shows them: the mark only on the current row, the text in the skin's
// label colour, the pointer's row in the skin's hover colour.
void PullDownListingViewController::reloadData()
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    m_rowView->setBgColorForMouseEnter(skin.jyPullDownListVC_TableRow_HoverBgColor());
    // clear() drops the columns too, so the count is set again before the rows are appended.
    m_rows->clear();
    m_rows->setColumnCount(2);
    for (int row = 0; row < numberOfRowsInTableView(); ++row) {
        auto* mark = new QStandardItem;
        // A current row outside the items, such as -1, leaves every row unmarked.
        if (row == m_seletedRow)
            mark->setData(BundleImage::named(u"pullDownListCheck"_s), Qt::DecorationRole);
        auto* text = new QStandardItem(m_subMenuItemsArray[row]);
        text->setForeground(skin.laber_TextColor());
        m_rows->appendRow({mark, text});
    }
    // The column widths are reapplied after the model is rebuilt, with the mark column fixed and
    // the text stretched to fill the rest.
    if (m_listTableView) {
        m_listTableView->setColumnWidth(MarkColumn, MarkColumnWidth);
        m_listTableView->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    }
}
