/*
 * Checks that TradeFieldSkin::apply restyles a line edit and a combo box for each skin. Under the
 * black skin the field loses its own frame and gets a style sheet that names the skin's main
 * border colour. Under the white skin the frame comes back and that colour is gone from the style
 * sheet. Under both skins the palette's base and text colours are the skin's field colours.
 */
#include "Trade/GUI_Layer/Controls/TradeFieldSkin.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include "ScopedTradeSkin.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Reads the frame flag from whichever of the two input kinds the test passes; callers pass only a
// QLineEdit or a QComboBox.
bool hasFrame(const QWidget* input)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(input))
        return field->hasFrame();
    return qobject_cast<const QComboBox*>(input)->hasFrame();
}

} // namespace

// The black skin's style sheet must not keep its colours once another skin drops it.
TEST(TradeFieldSkin, TheBlackSkinDrawsABorderAndTheNextSkinGetsItsOwnColours)
{
    const ScopedTradeSkin reset{1};
    QLineEdit field;
    QComboBox box;
    for (QWidget* input : {static_cast<QWidget*>(&field), static_cast<QWidget*>(&box)}) {
        SCOPED_TRACE(input->metaObject()->className());
        input->show();
        // Black comes first and white second, so the white pass shows that the border colour the
        // black style sheet set does not carry over.
        for (const qint64 skinId : {JYThemesManage::BlackSkin, JYThemesManage::WhiteSkin}) {
            SCOPED_TRACE(skinId);
            JYThemesManage::shareInstance().setJyThemes(skinId);
            const JYThemesManage& skin = JYThemesManage::shareInstance();
            TradeFieldSkin::apply(input);
            const bool black = skinId == JYThemesManage::BlackSkin;
            EXPECT_EQ(hasFrame(input), !black);
            EXPECT_EQ(input->styleSheet().contains(skin.broder_main_Color().name()), black);
            EXPECT_EQ(input->palette().color(QPalette::Base), skin.textField_BgColor());
            EXPECT_EQ(input->palette().color(QPalette::Text), skin.textField_TextColor());
        }
    }
}
