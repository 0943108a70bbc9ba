/*
 * Provides the list and the spinner behind the small menus. loadView creates a single-selection
 * list and routes its signals to the two virtual hooks. setSubMenuItemsArray stores the titles and
 * reloadData writes them into rows, putting the tick on the stored selected index when check marks
 * are on. The spinner is created on first use, parented to the menu only while shown, and removed
 * again by a queued finishedLoadData.
 */
#include "GUI_Layer/ViewController/QVSubMenuViewController.h"

#include "Platform/MainQueue.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

constexpr int RowHeight = 22;
constexpr int MenuWidth = 100;

// A small tick drawn in code; the platform's menu check image has no Qt twin.
QIcon checkMarkIcon()
{
    // Built once on first use and shared by every menu.
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(30, 50, 65), 1.6));
        painter.drawPolyline(QPolygonF({{2, 6.5}, {5, 9.5}, {10, 2.5}}));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

QVSubMenuViewController::QVSubMenuViewController(QObject* parent)
    : ViewController(parent)
{
}

QVSubMenuViewController::~QVSubMenuViewController()
{
    // The spinner is kept off the view between uses; it is ours to delete.
    if (m_spinner && !m_spinner->parent())
        delete m_spinner.data();
}

QWidget* QVSubMenuViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QListWidget(view);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_table);
    // Clearing the selection also emits this signal; the hook runs only while a row stays
    // selected.
    connect(m_table, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedRow() != NoRow)
            tableViewSelectionDidChange();
    });
    connect(m_table, &QListWidget::itemClicked, this, [this] { tableViewClicked(); });
    return view;
}

QListWidget* QVSubMenuViewController::subMenuTable() const
{
    return m_table;
}

QProgressBar* QVSubMenuViewController::progressIndicator() const
{
    return m_spinner;
}

bool QVSubMenuViewController::isProgressIndicatorShown() const
{
    return m_spinner && m_spinner->parent() && m_spinner->isVisibleTo(m_spinner->parentWidget());
}

bool QVSubMenuViewController::hasCheckMark(int row) const
{
    const auto* item = m_table ? m_table->item(row) : nullptr;
    return item && !item->icon().isNull();
}

void QVSubMenuViewController::setSubMenuItemsArray(const QStringList& items)
{
    m_items = items;
    reloadData();
    // Fixed, so that a pop-over sizes itself to the rows rather than to a list's default size.
    QWidget* menu = view();
    // The height is one 22-point row per title plus the list frame on both edges. For example,
    // five titles with a 1-point frame give 100 by 112.
    menu->setFixedSize(MenuWidth, RowHeight * int(items.size()) + 2 * m_table->frameWidth());
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void QVSubMenuViewController::setSubSelectedIndex(qint64 row)
{
    // Only stores the row; the tick moves at the next reloadData.
    m_selectedIndex = row;
}

qint64 QVSubMenuViewController::rowOfTitle(const QString& title) const
{
    const qsizetype row = m_items.indexOf(title);
    return row < 0 ? NoRow : qint64(row);
}

qint64 QVSubMenuViewController::selectedRow() const
{
    if (!m_table)
        return NoRow;
    const auto selected = m_table->selectedItems();
    return selected.isEmpty() ? NoRow : qint64(m_table->row(selected.first()));
}

void QVSubMenuViewController::reloadData()
{
    if (!m_table)
        return;
    // Rows are updated in place: a reload runs inside the table's own selection signal.
    const QSignalBlocker quiet(m_table);
    // Surplus rows are removed from the end and missing ones appended, so the existing items and
    // their selection survive a reload.
    while (m_table->count() > m_items.size())
        delete m_table->takeItem(m_table->count() - 1);
    while (m_table->count() < m_items.size())
        new QListWidgetItem(m_table);
    for (int row = 0; row < m_table->count(); ++row) {
        QListWidgetItem* item = m_table->item(row);
        item->setText(m_items.at(row));
        item->setSizeHint(QSize(MenuWidth, RowHeight));
        // Only the stored row gets the tick, and only with check marks on; a NoRow index marks no
        // row.
        item->setIcon(m_showsCheckMark && row == m_selectedIndex ? checkMarkIcon() : QIcon());
    }
}

void QVSubMenuViewController::showProgressIndicator()
{
    QWidget* menu = view();
    if (!m_spinner) {
        m_spinner = new QProgressBar;
        // A range of 0 to 0 makes the bar an indeterminate busy indicator.
        m_spinner->setRange(0, 0);
        m_spinner->setTextVisible(false);
        m_spinner->setFixedSize(SpinnerSize, SpinnerSize);
    }
    // Reparented on every show, because finishedLoadData detaches it. It is centred on the menu's
    // current size.
    m_spinner->setParent(menu);
    m_spinner->move(menu->width() / 2 - SpinnerSize / 2, menu->height() / 2 - SpinnerSize / 2);
    m_spinner->show();
    m_spinner->raise();
    // Queued rather than called directly, so the spinner stays visible for one turn of the event
    // loop. The QPointer drops the call if the controller is gone by then.
    MainQueue::post([self = QPointer(this)] {
        if (self)
            self->finishedLoadData();
    });
}

void QVSubMenuViewController::finishedLoadData()
{
    // A spinner that was never shown, or is already removed, has no parent, so a second call does
    // nothing.
    if (!m_spinner || !m_spinner->parent())
        return;
    m_spinner->hide();
    m_spinner->setParent(nullptr);
}
