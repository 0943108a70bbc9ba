#pragma once

class QString;

// The owner of a combo box's deletable rows hears here which item's delete button was pressed.
class comboItemActionDelegate
{
public:
    virtual ~comboItemActionDelegate() = default;

    virtual void deleteComboItem(const QString& text) = 0;
};
