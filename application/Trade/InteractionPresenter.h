#pragma once

#include <QtGlobal>

#include <functional>

class MultiAlertWindow;
class QObject;
struct InteractionDialog;

// Shows the dialogs of InteractionHandler. The alert windows are widgets, which the core cannot
// include: the widget layer registers the shared presenter (built on MultiAlertWindow) through
// setSharedFactory when it is linked; core tests hand the handler a recording one.
//
// Contract: present() runs on the GUI thread and returns at once; the completion gets ReturnYes
// for the first (or middle) button, ReturnNo for the second, and another code when the dialog
// closes otherwise.
class InteractionPresenter
{
public:
    using Completion = std::function<void(qint64 returnCode)>;

    static constexpr qint64 ReturnYes = 1000;
    static constexpr qint64 ReturnNo = 1001;

    virtual ~InteractionPresenter() = default;

    // On the window (a widget; null: the main window), in the delegate's own alert window when
    // there is one, else in the presenter's of that size (1 large, anything else normal).
    virtual void present(QObject* window, const InteractionDialog& dialog, MultiAlertWindow* ownWindow,
                         quint64 alertSize, Completion completion) = 0;

    // Never destroyed. A program of the core alone has none and stops with a message if asked.
    static InteractionPresenter& sharedInstance();
    static void setSharedFactory(InteractionPresenter* (*factory)());
};
