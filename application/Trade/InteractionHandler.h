#pragma once

#include <QVariantMap>

#include <memory>

class InteractionDelegate;
class InteractionPresenter;
class QObject;
struct InteractionDialog;

// Turns a trade reply that asks for interaction into one alert and runs the action of the button
// the user presses: a follow-up or repeated request through the delegate, a menu jump, or a web
// page opened in the browser.
//
// Contract: handleInteractionDict may be called on any thread; the alert is shown, and the
// actions run, on the GUI thread. The actions belong to the latest dialog: each one replaces the
// first button's action, and the second's only when it has two buttons. The delegate and the
// window are held weakly: a dialog whose window closes before it shows is dropped. A handler may
// be destroyed with alerts still open: their buttons then do nothing.
class InteractionHandler
{
public:
    // Null: the shared presenter (the widget layer's), looked up when the first alert shows.
    explicit InteractionHandler(InteractionPresenter* presenter = nullptr);
    ~InteractionHandler();
    InteractionHandler(const InteractionHandler&) = delete;
    InteractionHandler& operator=(const InteractionHandler&) = delete;

    // Made on first use; never destroyed.
    static InteractionHandler& shareInstance();

    // True when an alert was scheduled; false when the reply asks for none or has no usable
    // "retmsg". The delegate becomes the handler's delegate either way. The window is a widget
    // (the core sees it as its object); null: the main window.
    bool handleInteractionDict(const QVariantMap& reply, InteractionDelegate* delegate, QObject* window);

private:
    struct State;

    static void present(const std::weak_ptr<State>& state, QObject* window, const InteractionDialog& dialog);
    static void answer(const std::weak_ptr<State>& state, qint64 returnCode);

    std::shared_ptr<State> m_state;
};
