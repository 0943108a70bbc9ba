#pragma once

#include <QComboBox>

class ComboBoxTableViewDelegate;

// A combo box whose pop-up rows an owner draws: every time the list opens, each row without a
// view of its own gets the table-view delegate's view (the login window's rows carry a delete
// button). Without a delegate the list is the standard one. GUI thread.
class NSComboboxEx : public QComboBox
{
    Q_OBJECT

public:
    explicit NSComboboxEx(QWidget* parent = nullptr);

    // Not owned; it must outlive the combo box, or be set to null first.
    ComboBoxTableViewDelegate* tableViewDelegate() const { return m_tableViewDelegate; }
    void setTableViewDelegate(ComboBoxTableViewDelegate* delegate) { m_tableViewDelegate = delegate; }
    // Gives the open list's rows that have no view the delegate's; rows that have one keep it.
    void setTableViewDelegate();
    // The open list's window; null while it is closed.
    QWidget* comboBoxPopUpWindow() const;
    bool isPopUpOpen() const { return m_isPopUpOpen; }

    void showPopup() override;
    void hidePopup() override;

private:
    bool m_isPopUpOpen = false;
    ComboBoxTableViewDelegate* m_tableViewDelegate = nullptr;
};
