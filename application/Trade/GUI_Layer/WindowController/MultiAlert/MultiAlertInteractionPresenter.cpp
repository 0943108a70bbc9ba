/*
 * Shows interaction dialogs in the trade alert window. present uses the delegate's own window when
 * one is passed; otherwise it uses the normal or large window, which getAlertWndCtr makes through
 * the factory on first use and keeps for later dialogs. The dialog's fields and the completion
 * pass straight to showAlertToWindow. A static initialiser installs this class as the shared
 * presenter factory.
 */
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertInteractionPresenter.h"

#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindow.h"
#include "Trade/GUI_Layer/WindowController/MultiAlert/MultiAlertWindowLayout.h"
#include "Trade/InteractionDialog.h"

#include <QWidget>

// The completion gets the alert window's return codes unchanged, so the two sets of codes must
// agree; if they differ, the build stops here.
static_assert(InteractionPresenter::ReturnYes == MultiAlertWindow::ReturnYes
              && InteractionPresenter::ReturnNo == MultiAlertWindow::ReturnNo,
              "the answers are the alert window's");

MultiAlertInteractionPresenter::MultiAlertInteractionPresenter(WindowFactory factory)
    : m_factory(factory ? std::move(factory) : [](const QString& layoutName) {
        return std::make_unique<MultiAlertWindow>(layoutName);
    })
{
}

MultiAlertInteractionPresenter::~MultiAlertInteractionPresenter() = default;

MultiAlertWindow* MultiAlertInteractionPresenter::getAlertWndCtr(quint64 alertSize)
{
    // Only size 1 picks the large layout; sizes 0, 2 or higher all share the normal window.
    const bool large = alertSize == 1;
    std::unique_ptr<MultiAlertWindow>& window = large ? m_large : m_normal;
    if (!window)
        window = m_factory(large ? MultiAlertWindowLayout::Large : MultiAlertWindowLayout::Normal);
    return window.get();
}

void MultiAlertInteractionPresenter::present(QObject* window, const InteractionDialog& dialog,
                                             MultiAlertWindow* ownWindow, quint64 alertSize, Completion completion)
{
    MultiAlertWindow* alert = ownWindow ? ownWindow : getAlertWndCtr(alertSize);
    alert->showAlertToWindow(qobject_cast<QWidget*>(window), dialog.style, dialog.title, dialog.message, dialog.yesText, dialog.noText,
                             dialog.checkText, std::move(completion));
}

// Programs link the widget layer whole, so this registration is always in them.
namespace {
// Runs during static initialisation. The bool only gives the lambda a place to run, and each call
// of the installed factory makes a new presenter.
const bool registered = [] {
    InteractionPresenter::setSharedFactory([]() -> InteractionPresenter* {
        return new MultiAlertInteractionPresenter;
    });
    return true;
}();
} // namespace
