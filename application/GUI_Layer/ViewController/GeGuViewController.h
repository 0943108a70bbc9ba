#pragma once

#include "GUI_Layer/AppKit/QVBaseViewController.h"
#include "Public/StandInCalls.h"

class ThumbnailTableViewController;

// Stand-in until the single-stock page lands: an empty page with its small list. Every
// operation the main window calls is recorded in `calls` ("refreshAllModules",
// "keyDownInMainWindow 36", "quickKeyFromSuper 35", ...); the answers of the two key
// operations are whatever the test sets.
class GeGuViewController : public QVBaseViewController
{
    Q_OBJECT

public:
    explicit GeGuViewController(QObject* parent = nullptr, NotificationCenter* center = nullptr);

    ThumbnailTableViewController* thumbnailTableViewController() const { return m_thumbnail; }
    void refreshAllModules() override { calls.record(QStringLiteral("refreshAllModules")); }

    // True when the page took the key.
    bool keyDownInMainWindow(QKeyEvent* event);
    bool ESCKeyDown();
    void switchFenShiKLine() { calls.record(QStringLiteral("switchFenShiKLine")); }
    void switchKLineCycle() { calls.record(QStringLiteral("switchKLineCycle")); }
    void upArrowKeyDown() { calls.record(QStringLiteral("upArrowKeyDown")); }
    void downArrowKeyDown() { calls.record(QStringLiteral("downArrowKeyDown")); }
    void leftArrowKeyDown() { calls.record(QStringLiteral("leftArrowKeyDown")); }
    void rightArrowKeyDown() { calls.record(QStringLiteral("rightArrowKeyDown")); }
    void quickKeyFromSuper(const QString& code) { calls.record(QStringLiteral("quickKeyFromSuper ") + code); }
    void shortcutKeyToQianFuQuan() { calls.record(QStringLiteral("shortcutKeyToQianFuQuan")); }
    void shortcutKeyToHouFuQuan() { calls.record(QStringLiteral("shortcutKeyToHouFuQuan")); }
    void showGeGuZiLiao() { calls.record(QStringLiteral("showGeGuZiLiao")); }

    StandInCalls calls;
    bool keyDownInMainWindowAnswer = false;
    bool escKeyDownAnswer = false;

private:
    ThumbnailTableViewController* m_thumbnail;
};
