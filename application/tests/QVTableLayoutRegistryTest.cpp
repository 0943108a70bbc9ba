/*
 * Checks that each listed table controller class finds a layout in the shared
 * QVTableLayoutRegistry under its own class name. Lists pairs each expected name with a factory
 * for that class. The test builds each controller, compares the name Qt reports for it with the
 * listed string, and then looks that string up in the registry. Adding a list class means adding
 * its header above and an entry to Lists.
 */
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"

#include "GUI_Layer/ViewController/DingPanAssistantTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/BanKuaiGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/个股/关联报价/SuoShuBanKuaiTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ETFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/HuShenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/LOFTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShangHaiClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/ShenZhenClosedEndFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/基金/StructuredFundTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/GuZhiQiHuoTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/ZhongYaoZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ChuangYeBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/FengXianJingShiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HangYeGeGuTableController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenZhiShuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/QuanBuHangYeTableContoller.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ShenShiAGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/ZhongXiaoBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/AllGangGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuChuangYeTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuZhuBanTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/AllMeiGuTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/WellKnowMGTableViewController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/美股/ZhongGaiGuTableViewController.h"

#include <gtest/gtest.h>

#include <memory>

// Lists are built from layouts registered by name from objects that nothing else names; a
// registrar the link dropped, or a name that drifted from its class, would leave an empty list.
namespace {

// One factory is generated for each class, so a single array can hold them all. The returned
// unique_ptr owns the controller, which is destroyed at the end of its loop iteration.
template <class List>
std::unique_ptr<QVBaseTableViewController> make()
{
    return std::make_unique<List>();
}

// className must match exactly what the class's metaObject()->className() returns. The same string
// then serves as the registry key.
struct RegisteredList
{
    const char* className;
    std::unique_ptr<QVBaseTableViewController> (*make)();
};

// The test only proves that each entry here finds a layout. A layout registered for a class left
// out of this table is never checked.
const RegisteredList Lists[] = {
    {"AllGangGuTableViewController", make<AllGangGuTableViewController>},
    {"AllMeiGuTableViewController", make<AllMeiGuTableViewController>},
    {"BanKuaiGeGuTableController", make<BanKuaiGeGuTableController>},
    {"ChuangYeBanTableViewController", make<ChuangYeBanTableViewController>},
    {"DingPanAssistantTableViewController", make<DingPanAssistantTableViewController>},
    {"ETFTableViewController", make<ETFTableViewController>},
    {"FengXianJingShiGuTableViewController", make<FengXianJingShiGuTableViewController>},
    {"GangGuChuangYeTableViewController", make<GangGuChuangYeTableViewController>},
    {"GangGuZhuBanTableViewController", make<GangGuZhuBanTableViewController>},
    {"GuZhiQiHuoTableViewController", make<GuZhiQiHuoTableViewController>},
    {"HangYeGeGuTableController", make<HangYeGeGuTableController>},
    {"HuShenAGuTableViewController", make<HuShenAGuTableViewController>},
    {"HuShenClosedEndFundTableViewController", make<HuShenClosedEndFundTableViewController>},
    {"HuShenZhiShuTableViewController", make<HuShenZhiShuTableViewController>},
    {"HuShiAGuTableViewController", make<HuShiAGuTableViewController>},
    {"LOFTableViewController", make<LOFTableViewController>},
    {"QuanBuHangYeTableContoller", make<QuanBuHangYeTableContoller>},
    {"ShangHaiClosedEndFundTableViewController", make<ShangHaiClosedEndFundTableViewController>},
    {"ShenShiAGuTableViewController", make<ShenShiAGuTableViewController>},
    {"ShenZhenClosedEndFundTableViewController", make<ShenZhenClosedEndFundTableViewController>},
    {"StructuredFundTableViewController", make<StructuredFundTableViewController>},
    {"SuoShuBanKuaiTableController", make<SuoShuBanKuaiTableController>},
    {"WellKnowMGTableViewController", make<WellKnowMGTableViewController>},
    {"ZhongGaiGuTableViewController", make<ZhongGaiGuTableViewController>},
    {"ZhongXiaoBanTableViewController", make<ZhongXiaoBanTableViewController>},
    {"ZhongYaoZhiShuTableViewController", make<ZhongYaoZhiShuTableViewController>},
};

} // namespace

TEST(QVTableLayoutRegistry, EveryListClassFindsItsLayout)
{
    for (const RegisteredList& list : Lists) {
        const std::unique_ptr<QVBaseTableViewController> controller = list.make();
        // Comparing first shows that the lookup key is the name the class reports itself. If the
        // class reported a base class name instead, this check would catch it, even though the
        // lookup below might still pass.
        EXPECT_STREQ(controller->metaObject()->className(), list.className);
        // A null result from layoutFor means nothing was registered under that name. Latin-1
        // conversion keeps the key exact because the class names are plain ASCII.
        EXPECT_TRUE(QVTableLayoutRegistry::sharedInstance().layoutFor(QString::fromLatin1(list.className)))
            << list.className;
    }
}
