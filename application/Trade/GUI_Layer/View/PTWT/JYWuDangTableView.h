#pragma once

#include "GUI_Layer/AppKit/QVBaseView.h"

#include <QList>

class JYWuDangTableViewCell;

// A table of the five-level panel: a fixed column of five rows of equal height, with a grid line
// under each row. Its owner binds the rows to their models. GUI thread only.
class JYWuDangTableView : public QVBaseView
{
    Q_OBJECT

public:
    static constexpr int RowCount = 5;
    static constexpr int RowHeight = 26;

    explicit JYWuDangTableView(QWidget* parent = nullptr);

    JYWuDangTableViewCell* cellAt(int row) const;
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<JYWuDangTableViewCell*> m_cells;
    QColor m_gridColor;
};
