#pragma once

#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerCompanyProfile.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerExRights.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerGestures.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerKeys.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerLeftPane.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerStockHooks.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageContainerUpdating.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/QVPageBaseViewController.h"

#include <QStringList>

#include <memory>

// A page container that takes every operation the single-stock page passes on and records it
// in `calls`, in order: "updatePageControllerView 600000 USHA" (with the stock it then holds),
// "keyDownInMainWindow 36", "quickKeyFromSuper 35", "geguClick", "resetThemeToWhite", ...
// The two key answers are whatever the test sets.
class RecordingPageContainer : public QVPageBaseViewController,
                               public PageContainerUpdating,
                               public PageContainerKeys,
                               public PageContainerExRights,
                               public PageContainerCompanyProfile,
                               public PageContainerGestures,
                               public PageContainerStockHooks,
                               public PageContainerLeftPane
{
    Q_OBJECT

public:
    explicit RecordingPageContainer(QObject* parent = nullptr, NotificationCenter* center = nullptr);
    ~RecordingPageContainer() override;

    void updatePageControllerView() override;
    bool keyDownInMainWindow(QKeyEvent* event) override;
    bool ESCKeyDown() override;
    void switchFenShiKLine() override { record(QStringLiteral("switchFenShiKLine")); }
    void switchKLineCycle() override { record(QStringLiteral("switchKLineCycle")); }
    void upArrowKeyDown() override { record(QStringLiteral("upArrowKeyDown")); }
    void downArrowKeyDown() override { record(QStringLiteral("downArrowKeyDown")); }
    void leftArrowKeyDown() override { record(QStringLiteral("leftArrowKeyDown")); }
    void rightArrowKeyDown() override { record(QStringLiteral("rightArrowKeyDown")); }
    void quickKeyFromSuper(const QString& code) override { record(QStringLiteral("quickKeyFromSuper ") + code); }
    void shortcutKeyToQianFuQuan() override { record(QStringLiteral("shortcutKeyToQianFuQuan")); }
    void shortcutKeyToHouFuQuan() override { record(QStringLiteral("shortcutKeyToHouFuQuan")); }
    QVButton* companyProfileButton() const override;
    void geguClick(QObject* sender) override;
    void passScrollingToGeGuWithEvent(const PageInputEvent& event) override;
    void passMagnifyToGeGuWithEvent(const PageInputEvent& event) override;
    void actionForSelfStockUpdate() override { record(QStringLiteral("actionForSelfStockUpdate")); }
    void updateFenShiKLineTitle(const Notification& notification) override;
    void leftViewHiddenChange() override { record(QStringLiteral("leftViewHiddenChange")); }
    void resetThemeToWhite() override { record(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { record(QStringLiteral("resetThemeToBlack")); }

    QStringList calls;
    bool keyDownInMainWindowAnswer = false;
    bool escKeyDownAnswer = false;

private:
    void record(const QString& call) { calls.append(call); }

    std::unique_ptr<QVButton> m_profileButton;
};
