#include "GUI_Layer/ViewController/ContainerPartsFactory.h"

#include "GUI_Layer/ViewController/GangGuContainerController.h"
#include "GUI_Layer/ViewController/GuZhiContainerController.h"
#include "GUI_Layer/ViewController/HuShenAStockContainerController.h"
#include "GUI_Layer/ViewController/MeiGuContainerController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVSelfListController.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenBaseTableViewController.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"

#include <gtest/gtest.h>

#include <memory>

// The table of list classes that the containers make by name.
TEST(ContainerPartsFactory, MakesEveryListItKnowsAsThatClassAndNothingElse)
{
    FakeDataService service;
    FakeTimerFactory timers;
    ContainerPartsFactory parts(QVTableServices{.dataService = &service, .timers = &timers});
    for (const QString& name : ContainerPartsFactory::listClassNames()) {
        const std::unique_ptr<HuShenBaseTableViewController> list(parts.createList(name, nullptr));
        ASSERT_NE(list, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), name);
    }
    EXPECT_EQ(parts.createList(QStringLiteral("NoSuchTableViewController"), nullptr), nullptr);
    for (const QString& name : ContainerPartsFactory::selfListClassNames()) {
        const std::unique_ptr<QVSelfListController> list(parts.createSelfList(name, nullptr));
        ASSERT_NE(list, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(list->metaObject()->className()), name);
        EXPECT_EQ(parts.createList(name, nullptr), nullptr);
    }
    EXPECT_EQ(parts.createSelfList(ContainerPartsFactory::listClassNames().first(), nullptr), nullptr);
    EXPECT_EQ(&parts.dataService(), &service);

    for (const auto& entry : HuShenAStockContainerController::lists())
        EXPECT_TRUE(ContainerPartsFactory::listClassNames().contains(entry.className)) << entry.className.toStdString();
    for (const auto& entry : GuZhiContainerController::lists())
        EXPECT_TRUE(ContainerPartsFactory::listClassNames().contains(entry.className)) << entry.className.toStdString();
    for (const QString& className : GangGuContainerController::listClasses() + MeiGuContainerController::listClasses())
        EXPECT_TRUE(ContainerPartsFactory::listClassNames().contains(className)) << className.toStdString();
}
