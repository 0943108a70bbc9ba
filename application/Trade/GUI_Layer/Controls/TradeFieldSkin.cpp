#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include <QComboBox>
#include <QLineEdit>

void TradeFieldSkin::apply(QWidget* input)
{
    if (!input)
        return;
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    const bool flat = skin.jyThemes() == JYThemesManage::BlackSkin;
    if (auto* field = qobject_cast<QLineEdit*>(input))
        field->setFrame(!flat);
    else if (auto* box = qobject_cast<QComboBox*>(input))
        box->setFrame(!flat);
    // A style sheet draws its own background, so the flat input names its colours in it too.
    input->setStyleSheet(flat ? QStringLiteral("%1 { border: 1px solid %2; background-color: %3; color: %4; }")
                                    .arg(QString::fromLatin1(input->metaObject()->className()),
                                         skin.broder_main_Color().name(), skin.textField_BgColor().name(),
                                         skin.textField_TextColor().name())
                              : QString());
    // Dropping a style sheet puts back the palette it found, so the palette goes on after it.
    WidgetPalette::setColor(input, {QPalette::Text}, skin.textField_TextColor());
    WidgetPalette::setColor(input, {QPalette::Base}, skin.textField_BgColor());
}
