/*
 * Builds and runs the per-account branch-notice window. A static registration puts a callback into
 * TradeWindowHooks that finds or makes the account's window, stores the notice HTML in it and
 * shows it. Loading the window builds the HTML view and the two check boxes; once it is loaded the
 * theme is applied and the boxes are set from configuration. Closing writes the boxes back.
 * showWindow puts the held HTML into the view only after the base class has shown the window.
 */
#include "Trade/GUI_Layer/WindowController/YybNotice/NSWtYybNotice.h"

#include "GUI_Layer/AppKit/WidgetPalette.h"
#include "Platform/InjectedOrShared.h"
#include "Trade/GUI_Layer/Base/JYBaseWindow.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/Base/QVBaseTradeView.h"
#include "Trade/GUI_Layer/Controls/ReadOnlyHtmlView.h"
#include "Trade/TradeWindowHooks.h"
#include "Trade/UserModel.h"
#include "Trade/configmanager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

const QString NSWtYybNotice::Title = QStringLiteral("营业部公告");

namespace {

const QString SystemSection = QStringLiteral("system");
const QString ShowAgainKey = QStringLiteral("WT_TipDlg_ShowAgain");
const QString ShowTodayKey = QStringLiteral("WT_TipDlg_ShowToday");

// A stored 1 lets the notice come back: the box is off.
bool boxIsOn(quint32 stored)
{
    return stored != 1;
}

quint32 storedValue(const QCheckBox* box)
{
    // Checked gives 0 and unchecked gives 1, the inverse of boxIsOn, so a restore after a store
    // gives back the same box state.
    return box->isChecked() ? 0 : 1;
}


} // namespace

NSWtYybNotice::NSWtYybNotice()
    : NSWtYybNotice(Collaborators{})
{
}

NSWtYybNotice::NSWtYybNotice(const Collaborators& collaborators)
    : QVBaseTradeWindow(nullptr, collaborators.center)
    , m_config(collaborators.config)
{
}

void NSWtYybNotice::registerBranchNotice()
{
    TradeWindowHooks::setBranchNotice([](const std::shared_ptr<UserModel>& account, const QString& notice) {
        if (!account)
            return;
        // qobject_cast gives null both when the account holds no window and when it holds one of
        // another kind. Either way a new window is made and moved into the account, which owns it
        // from then on.
        auto* window = qobject_cast<NSWtYybNotice*>(account->yybnoticeWin());
        if (!window) {
            auto made = std::make_unique<NSWtYybNotice>();
            window = made.get();
            account->setYybnoticeWin(std::move(made));
        }
        // The text is set before showWindow because showWindow reads it.
        window->setStrShowTip(notice);
        window->showWindow();
    });
}

const configmanager& NSWtYybNotice::config() const
{
    return injectedOrShared(m_config, &configmanager::shareInstance);
}

QWidget* NSWtYybNotice::loadWindow()
{
    auto* window = new JYBaseWindow;
    window->resize(DefaultWidth, DefaultHeight);
    window->setTitle(Title);
    auto* content = new QVBaseTradeView;
    auto* layout = new QVBoxLayout(content);
    // Only the bottom gets a margin. The HTML view's stretch factor of 1 gives it all extra
    // height, and the trailing stretch pushes both boxes to the left.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(8);
    m_wkNotice = new ReadOnlyHtmlView(content);
    layout->addWidget(m_wkNotice, 1);
    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(12, 0, 12, 0);
    boxes->setSpacing(24);
    m_chkBtn = new QCheckBox(QStringLiteral("不再提示"), content);
    m_chkToday = new QCheckBox(QStringLiteral("今天不再提示"), content);
    boxes->addWidget(m_chkBtn);
    boxes->addWidget(m_chkToday);
    boxes->addStretch(1);
    layout->addLayout(boxes);
    window->setContentView(content);
    return window;
}

void NSWtYybNotice::windowDidLoad()
{
    QVBaseTradeWindow::windowDidLoad();
    // Restoring comes after loadWindow has built the boxes; the QPointer checks cover a window
    // whose boxes are gone.
    upThemes();
    restoreBoxes();
}

void NSWtYybNotice::restoreBoxes()
{
    // With nothing stored the default 1 applies and the box starts unchecked; a stored 0 checks
    // it.
    if (m_chkBtn)
        m_chkBtn->setChecked(boxIsOn(config().GetConfigValue(SystemSection, ShowAgainKey, 1u)));
    if (m_chkToday)
        m_chkToday->setChecked(boxIsOn(config().GetConfigValue(SystemSection, ShowTodayKey, 1u)));
}

void NSWtYybNotice::storeBoxes()
{
    if (m_chkBtn)
        config().SetConfigValue(SystemSection, ShowAgainKey, storedValue(m_chkBtn));
    if (m_chkToday)
        config().SetConfigValue(SystemSection, ShowTodayKey, storedValue(m_chkToday));
}

void NSWtYybNotice::windowWillClose(const Notification& notification)
{
    // The base class handles the close first; the boxes are written afterwards.
    QVBaseTradeWindow::windowWillClose(notification);
    storeBoxes();
}

void NSWtYybNotice::jyWindowShouldReloadThemes()
{
    QVBaseTradeWindow::jyWindowShouldReloadThemes();
    upThemes();
}

void NSWtYybNotice::showWindow()
{
    QVBaseTradeWindow::showWindow();
    // An empty but non-null text still replaces the page with an empty one.
    if (m_wkNotice && !m_strShowTip.isNull())
        m_wkNotice->setPageHtml(m_strShowTip);
}

void NSWtYybNotice::upThemes()
{
    upWindowThemes();
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    // Both the window-text and button-text roles are set for each box. A null box is skipped,
    // which covers a call made before the window is built.
    for (QCheckBox* box : {m_chkBtn.data(), m_chkToday.data()}) {
        if (box)
            WidgetPalette::setColor(box, {QPalette::WindowText, QPalette::ButtonText}, skin.button_TextColor());
    }
}

namespace {
// Runs registerBranchNotice once, when this file's namespace-scope variables are initialized; the
// flag itself is not read.
const bool registered = [] {
    NSWtYybNotice::registerBranchNotice();
    return true;
}();
} // namespace
