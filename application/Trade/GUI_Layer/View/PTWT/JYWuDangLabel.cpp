/*
 * Builds a read-only, frameless text field that takes no focus, has a see-through base and lets
 * mouse events pass to the widget beneath it.
 */
#include "Trade/GUI_Layer/View/PTWT/JYWuDangLabel.h"

#include "Trade/GUI_Layer/Controls/JYTextField.h"

JYTextField* JYWuDangLabel::make(QWidget* parent, int pixelSize, Qt::Alignment alignment)
{
    auto* label = new JYTextField(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setOriginalFont(font);
    label->setReadOnly(true);
    label->setFrame(false);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the Base role turns transparent, so the parent's background shows through while the
    // text colour stays for the caller to set.
    QPalette clear = label->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    label->setPalette(clear);
    return label;
}
