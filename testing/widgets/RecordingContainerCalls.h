#pragma once

#include "GUI_Layer/AppKit/QVButton.h"
#include "GUI_Layer/ViewController/个股控制器/个股/ContainerController/PageInputEvent.h"
#include "Platform/KeyCodeTable.h"
#include "Platform/Notification.h"

#include <QKeyEvent>
#include <QStringList>

#include <memory>

class QVPageBaseViewController;

// What a recording container has recorded, whatever its class.
class PageContainerCallRecord
{
public:
    virtual ~PageContainerCallRecord() = default;
    virtual QVPageBaseViewController& container() = 0;

    QStringList calls;
    bool keyDownInMainWindowAnswer = false;
    bool escKeyDownAnswer = false;

protected:
    void record(const QString& call) { calls.append(call); }
};

// Takes every operation the single-stock page passes on to a container and records it in
// `calls`, in order: "updatePageControllerView 600000 USHA" (with the stock it then holds),
// "keyDownInMainWindow 36", "quickKeyFromSuper 35", "geguClick", "resetThemeToWhite", ...
// The two key answers are whatever the test sets. Base is a page container with every
// capability interface of the page.
template <typename Base>
class RecordingContainerCalls : public Base, public PageContainerCallRecord
{
public:
    using Base::Base;

    QVPageBaseViewController& container() override { return *this; }

    void updatePageControllerView() override
    {
        record(QStringLiteral("updatePageControllerView %1 %2").arg(this->stockCode(), this->market()));
    }
    bool keyDownInMainWindow(QKeyEvent* event) override
    {
        const std::optional<quint16> code = KeyCodeTable::keyCode(Qt::Key(event->key()));
        record(QStringLiteral("keyDownInMainWindow ") + (code ? QString::number(*code) : QStringLiteral("-")));
        return keyDownInMainWindowAnswer;
    }
    bool ESCKeyDown() override
    {
        record(QStringLiteral("ESCKeyDown"));
        return escKeyDownAnswer;
    }
    void switchFenShiKLine() override { record(QStringLiteral("switchFenShiKLine")); }
    void switchKLineCycle() override { record(QStringLiteral("switchKLineCycle")); }
    void upArrowKeyDown() override { record(QStringLiteral("upArrowKeyDown")); }
    void downArrowKeyDown() override { record(QStringLiteral("downArrowKeyDown")); }
    void leftArrowKeyDown() override { record(QStringLiteral("leftArrowKeyDown")); }
    void rightArrowKeyDown() override { record(QStringLiteral("rightArrowKeyDown")); }
    void quickKeyFromSuper(const QString& code) override { record(QStringLiteral("quickKeyFromSuper ") + code); }
    void shortcutKeyToQianFuQuan() override { record(QStringLiteral("shortcutKeyToQianFuQuan")); }
    void shortcutKeyToHouFuQuan() override { record(QStringLiteral("shortcutKeyToHouFuQuan")); }
    QVButton* companyProfileButton() const override { return m_profileButton.get(); }
    void geguClick(QObject* sender) override
    {
        record(sender && sender == m_profileButton.get() ? QStringLiteral("geguClick profile button")
                                                         : QStringLiteral("geguClick other sender"));
    }
    void passScrollingToGeGuWithEvent(const PageInputEvent& event) override
    {
        record(QStringLiteral("passScrollingToGeGuWithEvent %1").arg(event.scrollingDeltaX));
    }
    void passMagnifyToGeGuWithEvent(const PageInputEvent& event) override
    {
        record(QStringLiteral("passMagnifyToGeGuWithEvent %1").arg(event.magnification));
    }
    void actionForSelfStockUpdate() override { record(QStringLiteral("actionForSelfStockUpdate")); }
    void updateFenShiKLineTitle(const Notification& notification) override
    {
        record(QStringLiteral("updateFenShiKLineTitle ") + notification.object.toString());
    }
    void leftViewHiddenChange() override { record(QStringLiteral("leftViewHiddenChange")); }
    void resetThemeToWhite() override { record(QStringLiteral("resetThemeToWhite")); }
    void resetThemeToBlack() override { record(QStringLiteral("resetThemeToBlack")); }

private:
    using PageContainerCallRecord::record;

    std::unique_ptr<QVButton> m_profileButton = std::make_unique<QVButton>();
};
