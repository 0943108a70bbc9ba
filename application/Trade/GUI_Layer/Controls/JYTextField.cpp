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
}
