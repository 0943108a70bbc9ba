#include "FundTestLayout.h"

#include "AGuTestLayout.h"

std::function<QWidget*(FamilyPageOutlets&)> fundTestLayout()
{
    return [](FamilyPageOutlets& outlets) {
        return FamilyPageContainerLayout::build(QStringLiteral("FundPageContainerController"), aGuTestGeometry(),
                                                FamilyPageContainerLayout::Menu::Charts, outlets);
    };
}
