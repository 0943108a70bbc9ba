/*
 * Tests RightColumnHolderController and its holder families, plus the placeRightColumn helper.
 * holderName pairs each family's factory with its expected class name and TopHeight, so one loop
 * can build every family and compare its top and bottom split. RightColumnFields stands in for a
 * container's right-column fields. Its place() passes placeRightColumn the receiving view, the
 * three owning pointers and factories that count their calls. This lets tests show that a second
 * placement reuses what the first one made. The holder's layout comes from the LayoutFunction
 * given to the fixture.
 */
#include "GUI_Layer/AppKit/QVBaseView.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/BlockPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuPanKouContainerViewController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GangGuZhiShuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/GuZhiQiHuoPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/MeiGuPanKouContainerController.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightColumnPlacement.h"
#include "GUI_Layer/ViewController/个股控制器/右侧视图/RightCustomViewController.h"
#include "HolderLayouts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct HolderName
{
    // A plain function pointer: the lambda in holderName captures nothing, so it converts to this
    // type.
    std::unique_ptr<RightColumnHolderController> (*make)();
    const char* className;
    int topHeight;
};

template <typename Holder>
HolderName holderName(const char* className)
{
    // TopHeight is read from the holder type itself, so each family's expected split comes from
    // its own constant.
    return {[]() -> std::unique_ptr<RightColumnHolderController> { return std::make_unique<Holder>(); }, className,
            Holder::TopHeight};
}

// A container's fields for its right column, filled by placeRightColumn.
struct RightColumnFields
{
    explicit RightColumnFields(RightColumnHolderController::LayoutFunction layout = {})
        : holderLayout(std::move(layout))
    {
        // Every placement expectation measures against this 280 by 800 view.
        receivingView.resize(280, 800);
    }

    void place()
    {
        placeRightColumn(
            &receivingView, holder,
            [this] {
                // Counts how often placeRightColumn asks for a holder. A second place() with
                // holder already set leaves the count at 1.
                ++holdersMade;
                return std::make_unique<RightColumnHolderController>(nullptr, holderLayout);
            },
            top,
            [this] {
                // The top and bottom factories share one counter. Two placements still end at 2,
                // which proves the existing panels were kept.
                ++panelsMade;
                return std::make_unique<ViewController>();
            },
            bottom,
            [this] {
                ++panelsMade;
                return std::make_unique<ViewController>();
            });
    }

    RightColumnHolderController::LayoutFunction holderLayout;
    QWidget receivingView;
    std::unique_ptr<RightColumnHolderController> holder;
    std::unique_ptr<ViewController> top;
    std::unique_ptr<ViewController> bottom;
    int holdersMade = 0;
    int panelsMade = 0;
};

} // namespace

TEST(RightColumnHolderController, EachFamilyNameBuildsItsOwnColumnUnderItsClassName)
{
    const HolderName names[] = {
        holderName<RightCustomViewController>("RightCustomViewController"),
        holderName<GangGuPanKouContainerViewController>("GangGuPanKouContainerViewController"),
        holderName<MeiGuPanKouContainerController>("MeiGuPanKouContainerController"),
        holderName<GuZhiQiHuoPanKouContainerController>("GuZhiQiHuoPanKouContainerController"),
        holderName<BlockPanKouContainerViewController>("BlockPanKouContainerViewController"),
        holderName<GangGuZhiShuPanKouContainerController>("GangGuZhiShuPanKouContainerController"),
    };
    for (const HolderName& name : names) {
        const std::unique_ptr<RightColumnHolderController> holder = name.make();
        EXPECT_STREQ(holder->metaObject()->className(), name.className);
        // The holder is resized and shown so it lays out. The top area then spans TopHeight and
        // the bottom area the remaining 800 minus TopHeight.
        holder->view()->resize(280, 800);
        holder->view()->show();
        EXPECT_EQ(holder->view()->objectName(), QLatin1String(name.className));
        EXPECT_EQ(holder->rightTopView()->geometry(), QRect(0, 0, 280, name.topHeight)) << name.className;
        EXPECT_EQ(holder->rightBottomView()->geometry(), QRect(0, name.topHeight, 280, 800 - name.topHeight))
            << name.className;
    }
}

TEST(RightColumnHolderController, PlacementPutsTheColumnAndBothPanelsInTheirHostsOnce)
{
    // stackedColumn(300) splits the 800 high view into a 300 top slot and a 500 bottom slot. Panel
    // geometries are relative to their slot, so both start at 0,0.
    RightColumnFields fields([] { return RightColumnHolderController::stackedColumn(300); });
    fields.place();
    RightColumnHolderController* holder = fields.holder.get();
    ViewController* top = fields.top.get();
    // All three pointers are already filled, so nothing new is made and the same objects remain.
    fields.place();

    EXPECT_EQ(fields.holdersMade, 1);
    EXPECT_EQ(fields.panelsMade, 2);
    EXPECT_EQ(fields.holder.get(), holder);
    EXPECT_EQ(fields.top.get(), top);
    EXPECT_EQ(holder->view()->parentWidget(), &fields.receivingView);
    EXPECT_EQ(holder->view()->geometry(), QRect(0, 0, 280, 800));
    EXPECT_EQ(fields.top->view()->parentWidget(), holder->rightTopView());
    EXPECT_EQ(fields.bottom->view()->parentWidget(), holder->rightBottomView());
    EXPECT_EQ(fields.top->view()->geometry(), QRect(0, 0, 280, 300));
    EXPECT_EQ(fields.bottom->view()->geometry(), QRect(0, 0, 280, 500));
}

TEST(RightColumnHolderController, PlacementCreatesAPanelWhoseSlotIsUnconnected)
{
    // The top slot is connected and the bottom one is not. The bottom panel is still created, but
    // it stays unparented with an empty geometry, and rightBottomView returns nullptr.
    RightColumnFields fields([] { return partlyConnectedHolderLayout(true, false); });
    fields.place();
    EXPECT_EQ(fields.panelsMade, 2);
    EXPECT_EQ(fields.holder->rightBottomView(), nullptr);
    EXPECT_EQ(fields.bottom->view()->geometry(), QRect());
    EXPECT_EQ(fields.bottom->view()->parentWidget(), nullptr);
    EXPECT_EQ(fields.top->view()->parentWidget(), fields.holder->rightTopView());
}
