#pragma once

#include "Trade/GUI_Layer/Base/JYThemesManage.h"

// The shared trade skin set to one skin (1 white, 2 black) for the life of this object, and back
// to none afterwards.
struct ScopedTradeSkin
{
    explicit ScopedTradeSkin(qint64 skin)
    {
        JYThemesManage::resetShareInstance();
        JYThemesManage::shareInstance().setJyThemes(skin);
    }
    ~ScopedTradeSkin() { JYThemesManage::resetShareInstance(); }
    ScopedTradeSkin(const ScopedTradeSkin&) = delete;
    ScopedTradeSkin& operator=(const ScopedTradeSkin&) = delete;
};
