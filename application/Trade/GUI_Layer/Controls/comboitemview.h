#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class comboItemActionDelegate;

// One row of a combo box's pop-up list: the item's text and a delete button that reports the
// text to the delegate. Built by the layout "comboitem". A click on the text falls through to
// the list, which picks the item. GUI thread.
class comboitemview : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* LayoutName = "comboitem";

    explicit comboitemview(QWidget* parent = nullptr);

    QLabel* tfShowText() const { return m_tfShowText; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    // Not owned; it must outlive the row. Null: the button does nothing.
    comboItemActionDelegate* comboItemDelegate() const { return m_comboItemDelegate; }
    void setComboItemDelegate(comboItemActionDelegate* delegate) { m_comboItemDelegate = delegate; }

    void onDelete();

private:
    QLabel* m_tfShowText;
    QPushButton* m_deleteButton;
    comboItemActionDelegate* m_comboItemDelegate = nullptr;
};
