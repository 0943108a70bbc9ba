/*
 * Lays five fixed-height cells in a column with no margins, fixes the table's height to exactly
 * those rows, and draws a line under each cell in the grid colour once one has been set.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableView.h"

#include "Trade/GUI_Layer/View/PTWT/JYWuDangTableViewCell.h"

#include <QPainter>
#include <QVBoxLayout>

JYWuDangTableView::JYWuDangTableView(QWidget* parent)
    : QVBaseView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int row = 0; row < RowCount; ++row) {
        auto* cell = new JYWuDangTableViewCell(this);
        cell->setFixedHeight(RowHeight);
        layout->addWidget(cell);
        m_cells.append(cell);
    }
    // The fixed height is 5 × 26 = 130 pixels, so the table never grows beyond its rows.
    setFixedHeight(RowCount * RowHeight);
}

JYWuDangTableViewCell* JYWuDangTableView::cellAt(int row) const
{
    return row >= 0 && row < m_cells.size() ? m_cells[row] : nullptr;
}

void JYWuDangTableView::setGridColor(const QColor& color)
{
    if (color == m_gridColor)
        return;
    m_gridColor = color;
    update();
}

void JYWuDangTableView::paintEvent(QPaintEvent* event)
{
    QVBaseView::paintEvent(event);
    // A default QColor is invalid, so no lines are drawn until setGridColor supplies a colour.
    if (!m_gridColor.isValid())
        return;
    QPainter painter(this);
    painter.setPen(m_gridColor);
    for (const JYWuDangTableViewCell* cell : m_cells) {
        const int y = cell->geometry().bottom();
        painter.drawLine(0, y, width(), y);
    }
}
