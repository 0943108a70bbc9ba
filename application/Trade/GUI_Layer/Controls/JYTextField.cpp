#include "Trade/GUI_Layer/Controls/JYTextField.h"

#include "Trade/GUI_Layer/Controls/AutomaticTitleFont.h"

JYTextField::JYTextField(QWidget* parent)
    : QLineEdit(parent)
    , m_originalFont(font())
{
}

void JYTextField::setAutomaticFontWithTitle(const QString& title)
{
    if (title.isNull())
        return;
    const QFont fitting = AutomaticTitleFont::fitting(m_originalFont, title, width());
    setText(title);
    setFont(fitting);
    // From its start, as a field that is not being edited shows it: a price that overflows
    // must not lose its leading digits (setText leaves the view on the end).
    setCursorPosition(0);
}
