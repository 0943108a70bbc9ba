#pragma once

#include "AGuTestLayout.h"
#include "FamilyPageFixture.h"

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/沪深/AGuPageContainerController.h"

// The A-share container's tests: the container over recording children.
namespace agu_page {

using namespace Qt::StringLiterals;
using family_page::without;

// The family page on the A-share container and its test layout.
struct AGuPage : family_page::FamilyPage<AGuPageContainerController>
{
    explicit AGuPage(int holderTopHeight = 360)
        : FamilyPage(aGuTestLayout(), holderTopHeight)
    {
    }
};

// The calls of a page update up to the self-stock button, which every update makes.
inline const QStringList UpdateCalls = family_page::updateCalls(u"600000 USHA"_s);

} // namespace agu_page
