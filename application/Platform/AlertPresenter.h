#pragma once

#include "Platform/AlertRequest.h"

#include <deque>
#include <functional>

class QWidget;

// Shows alerts and sheets, one at a time.
//
// Contract: call from the GUI thread.
// - runModal() shows an application-modal alert and returns once it is answered;
// - beginSheet() shows a sheet modal to one window and returns at once;
// - queueSheet() shows a sheet now when nothing is up, else once the alerts before it
//   are answered, in the order they were queued. It never refuses: answers that must
//   reach the user (a broker's) go this way.
// While an alert or a sheet is up, runModal() and beginSheet() show nothing and return
// false, and their callback never runs. Otherwise the callback gets the index of the
// chosen button (0 = the first) once the user answers, or once clickButton() answers
// for the user; the presenter is free again before the callback runs, so the callback
// may show the next one; the next queued sheet shows after it, when the presenter is
// still free. A sheet whose window is destroyed before it is answered, or before its
// turn comes, frees the presenter (or its place) without a callback. Destroy a
// presenter only while nothing is up; queued sheets go with it unshown.
// Code takes an AlertPresenter* that defaults to sharedInstance(); tests hand it a
// FakeAlertPresenter.
class AlertPresenter
{
public:
    using Answer = std::function<void(int buttonIndex)>;

    virtual ~AlertPresenter() = default;

    bool runModal(const AlertRequest& request, Answer answer);
    bool beginSheet(QWidget* window, const AlertRequest& request, Answer answer);
    void queueSheet(QWidget* window, const AlertRequest& request, Answer answer);
    bool isPresenting() const { return m_presenting; }
    // Sheets queued behind the one up.
    int waitingCount() const { return int(m_waiting.size()); }
    // Clicks a button of what is up as the user would, which answers it; false when
    // nothing is up or it has no such button.
    bool clickButton(int buttonIndex);

    // Message boxes; never destroyed. The widget layer supplies them through
    // setSharedFactory when it is linked; a program of the core alone has no shared
    // presenter and stops with a message if it asks for one.
    static AlertPresenter& sharedInstance();
    static void setSharedFactory(AlertPresenter* (*factory)());

protected:
    // Show the request and, once answered, call finish with the chosen index; a sheet
    // whose window goes away calls abandon instead.
    virtual void presentModal(const AlertRequest& request, std::function<void(int)> finish) = 0;
    virtual void presentSheet(QWidget* window, const AlertRequest& request, std::function<void(int)> finish,
                              std::function<void()> abandon) = 0;
    // Click the button of what is up; false when it has none of that index.
    virtual bool pressButton(int buttonIndex) = 0;
    // Tells, when a queued sheet's turn comes, whether its window is still there; a presenter
    // that cannot tell keeps every window.
    virtual std::function<bool()> watchWindow(QWidget* window);

private:
    struct Waiting
    {
        QWidget* window;
        std::function<bool()> windowAlive;
        AlertRequest request;
        Answer answer;
    };

    void present(QWidget* window, const AlertRequest& request, Answer answer);
    std::function<void(int)> finisher(Answer answer);
    void freed();
    void showNextWaiting();

    bool m_presenting = false;
    std::deque<Waiting> m_waiting;
};
