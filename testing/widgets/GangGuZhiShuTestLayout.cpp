#include "GangGuZhiShuTestLayout.h"

#include "AGuTestLayout.h"

std::function<QWidget*(FamilyPageOutlets&)> gangGuZhiShuTestLayout()
{
    return [](FamilyPageOutlets& outlets) {
        return FamilyPageContainerLayout::build(QStringLiteral("GangGuZhiShuPageContainerController"),
                                                FamilyPageContainerLayout::withoutBottomPane(aGuTestGeometry()),
                                                FamilyPageContainerLayout::Menu::ChartsOnly, outlets);
    };
}
