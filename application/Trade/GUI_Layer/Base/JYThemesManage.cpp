/*
 * Holds the one shared skin object and switches its values. At static initialisation this unit
 * hands TradeWindowHooks a start-skin callback that selects the white skin. setJyThemes copies the
 * white or the black palette and image names in whole whenever a new known id arrives.
 */
#include "Trade/GUI_Layer/Base/JYThemesManage.h"

#include "Trade/TradeWindowHooks.h"

namespace {
// The trade side starts on the white skin when the bridge starts.
const bool registered = [] {
    TradeWindowHooks::setStartSkin([] { JYThemesManage::shareInstance().setJyThemes(JYThemesManage::WhiteSkin); });
    return true;
}();
} // namespace

JYThemesManage& JYThemesManage::shareInstance()
{
    static JYThemesManage instance;
    return instance;
}

void JYThemesManage::resetShareInstance()
{
    // Copy-assigns a default object, which also puts the store count back to 0.
    shareInstance() = JYThemesManage();
}

void JYThemesManage::setJyThemes(qint64 jyThemes)
{
    if (jyThemes == 0 || jyThemes == m_jyThemes)
        return;
    m_jyThemes = jyThemes;
    // For example, the sequence 1, 3, 1: the 3 is recorded with the white values kept, and the
    // second 1, no longer equal to the id held, stores the white values again.
    if (jyThemes != WhiteSkin && jyThemes != BlackSkin)
        return;
    const bool white = jyThemes == WhiteSkin;
    m_palette = white ? JYThemesPalette::white() : JYThemesPalette::black();
    m_imageNames = white ? JYThemesImageNames::white() : JYThemesImageNames::black();
    ++m_valueStoreCount;
}
