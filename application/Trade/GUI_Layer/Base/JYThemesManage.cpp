#include "Trade/GUI_Layer/Base/JYThemesManage.h"

JYThemesManage& JYThemesManage::shareInstance()
{
    static JYThemesManage instance;
    return instance;
}

void JYThemesManage::resetShareInstance()
{
    shareInstance() = JYThemesManage();
}

void JYThemesManage::setJyThemes(qint64 jyThemes)
{
    if (jyThemes == 0 || jyThemes == m_jyThemes)
        return;
    m_jyThemes = jyThemes;
    if (jyThemes != 1 && jyThemes != 2)
        return;
    const bool white = jyThemes == 1;
    m_palette = white ? JYThemesPalette::white() : JYThemesPalette::black();
    m_imageNames = white ? JYThemesImageNames::white() : JYThemesImageNames::black();
    ++m_valueStoreCount;
}
