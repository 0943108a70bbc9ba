#pragma once

class NSComboboxEx;
class QWidget;

// The owner that draws the rows of an NSComboboxEx's pop-up list.
class ComboBoxTableViewDelegate
{
public:
    virtual ~ComboBoxTableViewDelegate() = default;

    // A new view for the row, handed to the list, which owns it; null leaves the standard row.
    virtual QWidget* tableView(NSComboboxEx& comboBox, int row) = 0;
};
