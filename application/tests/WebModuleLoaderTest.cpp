#include "Platform/WebModuleLoader.h"

#include "GUI_Layer/WindowController/WebLinkPolicy.h"
#include "GUI_Layer/WindowController/WebViewWindowController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WebModule.h"
#include "Public/AppNotifications.h"

#include "LogCapture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <memory>

TEST(WebModuleLoader, AMissingModuleIsLoggedOnceAndGivesNothing)
{
    QTemporaryDir empty;
    LogCapture log;
    WebModuleLoader loader(empty.filePath(QStringLiteral("libqovanweb.so")));

    EXPECT_EQ(loader.module(), nullptr);
    EXPECT_EQ(loader.module(), nullptr);
    EXPECT_EQ(log.lines().filter(QStringLiteral("cannot load the web module")).size(), 1) << log.lines().join('\n').toStdString();
}

TEST(WebModuleLoader, ALibraryWithoutTheEntryPointIsRefused)
{
    LogCapture log;
    WebModuleLoader loader(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libpendrel.so"));

    EXPECT_EQ(loader.module(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("has no web module"))) << log.lines().join('\n').toStdString();
}

// The module beside the binary, as the program loads it: its window answers the binary's own
// notification centre, so the module holds no second one.
TEST(WebModuleLoader, TheModuleBesideTheProgramOpensPagesWithTheProgramsState)
{
    WebModuleLoader loader;
    WebModule* module = loader.module();
    ASSERT_NE(module, nullptr) << "the web module was not built beside the test binary";
    EXPECT_EQ(module, WebModule::shared());

    std::unique_ptr<WebWindow> window(module->createWebWindow(nullptr, WebLinkPolicy(), nullptr));
    auto* controller = dynamic_cast<WebViewWindowController*>(window.get());
    ASSERT_NE(controller, nullptr);
    window->showWindow();
    window->requestURLWithString(QStringLiteral("data:text/html,<title>loaded</title>"));
    EXPECT_TRUE(waitFor([&] { return controller->webView()->title() == QStringLiteral("loaded"); },
                        std::chrono::seconds(30)))
        << "the web engine did not load the page";

    NotificationCenter::sharedInstance().post(QString(AppNotification::ShouldCloseWindowWhenESCKeyDownNotification));
    EXPECT_FALSE(window->window()->isVisible());
}
