/*
 * Schedules one alert per interaction reply and keeps the button actions of the latest one in a
 * shared State. handleInteractionDict records the delegate, parses the reply, builds the actions
 * and posts the showing to the main queue. present hands the dialog to the presenter, whose
 * completion calls answer, and answer runs the matching stored action. Every posted task and
 * completion holds State only weakly, so after the handler is gone each returns without effect.
 * One mutex guards the delegate and the actions across threads.
 */
#include "Trade/InteractionHandler.h"

#include "Platform/MainQueue.h"
#include "Trade/InteractionDelegate.h"
#include "Trade/InteractionDialog.h"
#include "Trade/InteractionPresenter.h"
#include "Trade/tools.h"

#include <QLoggingCategory>
#include <QPointer>

#include <functional>
#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(interactionLog, "qovan.trade.interaction")

using Action = std::function<void()>;

// What the scheduled alerts and the buttons' actions share with the handler, which they reach
// only weakly.
struct InteractionHandler::State
{
    explicit State(InteractionPresenter* presenter)
        : presenter(presenter)
    {
    }

    // The delegate while it lives; call it on the GUI thread.
    InteractionDelegate* liveDelegate() const
    {
        std::lock_guard lock(mutex);
        // The raw pointer is handed out only while the delegate's life token is unexpired, so a
        // destroyed delegate reads as null.
        return delegateLife.expired() ? nullptr : delegate;
    }

    InteractionPresenter* const presenter;
    mutable std::mutex mutex;
    InteractionDelegate* delegate = nullptr;
    std::weak_ptr<const bool> delegateLife;
    Action actionYes;
    Action actionNo;
};

namespace {

Action makeAction(const std::function<InteractionDelegate*()>& delegate, const InteractionAction& action)
{
    switch (action.kind) {
    case InteractionAction::Kind::SendRequest:
        // The delegate is looked up when the action runs, not when it is built. The request goes
        // to whichever delegate the handler holds at the press, which may be a later reply's.
        return [delegate, request = action.request] {
            if (InteractionDelegate* target = delegate())
                target->sendRequestWithDict(request);
        };
    case InteractionAction::Kind::JumpToMenu:
        return [delegate, menuId = action.menuId] {
            qCInfo(interactionLog, "block:_jumpToMenuID:%lld", static_cast<long long>(menuId));
            if (InteractionDelegate* target = delegate())
                target->jumpToMenuID(menuId);
        };
    case InteractionAction::Kind::OpenPage:
        // Opening a page needs no delegate, so this action still works after the delegate has
        // gone.
        return [address = action.address] { tools::openURLToSafariWithURLStr(address); };
    case InteractionAction::Kind::None:
        break;
    }
    // None gives an empty function, which answer skips.
    return {};
}

} // namespace

InteractionHandler::InteractionHandler(InteractionPresenter* presenter)
    : m_state(std::make_shared<State>(presenter))
{
}

InteractionHandler::~InteractionHandler() = default;

InteractionHandler& InteractionHandler::shareInstance()
{
    static auto* handler = new InteractionHandler;
    return *handler;
}

bool InteractionHandler::handleInteractionDict(const QVariantMap& reply, InteractionDelegate* delegate,
                                               QObject* window)
{
    {
        std::lock_guard lock(m_state->mutex);
        // The delegate is stored before the reply is parsed, so it replaces the old one even when
        // no dialog follows.
        m_state->delegate = delegate;
        m_state->delegateLife = delegate ? delegate->lifeToken() : std::weak_ptr<const bool>();
    }
    const std::optional<InteractionDialog> dialog =
        InteractionDialog::fromReply(reply, delegate ? delegate->defaultTitle() : QString());
    if (!dialog)
        return false;

    // The posted task and the actions capture this weak pointer so they never keep State alive.
    std::weak_ptr<State> weakState = m_state;
    const auto delegateOfHandler = [weakState]() -> InteractionDelegate* {
        const std::shared_ptr<State> state = weakState.lock();
        return state ? state->liveDelegate() : nullptr;
    };
    {
        std::lock_guard lock(m_state->mutex);
        m_state->actionYes = makeAction(delegateOfHandler, dialog->yesAction);
        if (dialog->twoButtons)
            m_state->actionNo = makeAction(delegateOfHandler, dialog->noAction);
    }
    // The window may close before the GUI thread gets to the dialog.
    MainQueue::post([weakState, hasWindow = window != nullptr, guarded = QPointer<QObject>(window), shown = *dialog] {
        // hasWindow tells a null window apart from a closed one. With null, the dialog shows on
        // the main window. If a window was given but its QPointer is now null, it has closed and
        // the dialog is dropped.
        if (!hasWindow || guarded)
            present(weakState, guarded, shown);
    });
    return true;
}

void InteractionHandler::present(const std::weak_ptr<State>& weakState, QObject* window,
                                 const InteractionDialog& dialog)
{
    const std::shared_ptr<State> state = weakState.lock();
    if (!state)
        return;
    MultiAlertWindow* ownWindow = nullptr;
    quint64 alertSize = 0;
    if (const InteractionDelegate* delegate = state->liveDelegate()) {
        ownWindow = delegate->getAlertWndCtr();
        alertSize = delegate->getAlertWndSize();
    }
    // With no injected presenter, the shared one is looked up only now, at the first showing.
    InteractionPresenter& presenter = state->presenter ? *state->presenter : InteractionPresenter::sharedInstance();
    presenter.present(window, dialog, ownWindow, alertSize,
                      [weakState](qint64 returnCode) { answer(weakState, returnCode); });
}

void InteractionHandler::answer(const std::weak_ptr<State>& weakState, qint64 returnCode)
{
    const std::shared_ptr<State> state = weakState.lock();
    if (!state)
        return;
    Action action;
    {
        std::lock_guard lock(state->mutex);
        // Codes other than the two returns leave the action empty. The action is copied under the
        // lock and run after the lock is released, so an action that reaches the delegate and
        // leads to another handleInteractionDict can take the mutex again.
        if (returnCode == InteractionPresenter::ReturnYes)
            action = state->actionYes;
        else if (returnCode == InteractionPresenter::ReturnNo)
            action = state->actionNo;
    }
    if (action)
        action();
}
