#pragma once

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QWidget;

// Lights up the row under the mouse with a gradient of the hover colour, strongest
// at the left and right ends; the other rows show only the table's background.
// Selection is not drawn: a selected row looks like any other. Install it with
// attach(), which also makes it the view's item delegate.
class QVTableRowView_Hover : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static const QColor DefaultHoverColor;

    explicit QVTableRowView_Hover(QObject* parent = nullptr);

    void attach(QAbstractItemView* view);

    // Invalid means the default hover colour.
    QColor bgColorForMouseEnter() const;
    void setBgColorForMouseEnter(const QColor& color);
    // The row under the mouse, or -1.
    int mouseInsideRow() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* view() const;
    void setMouseInsideRow(int row);
    void updateRow(int row) const;

    QPointer<QWidget> m_viewport;
    QColor m_bgColorForMouseEnter;
    int m_mouseInsideRow = -1;
};
