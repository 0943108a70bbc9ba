#pragma once

#include "Platform/AlertPresenter.h"

#include <QList>

#include <deque>

// An AlertPresenter that records what it shows and answers only when told.
//
// A sheet waits for answer() (or windowClosed()). An alert from runModal() takes the
// next answer queued with queueModalAnswer() before runModal() returns, like a real
// modal alert; with none queued it waits for answer() like a sheet. The one-at-a-time
// rule and the queue of sheets are the real presenter's; windows are not watched, so a
// queued sheet always gets its turn. clickButton() answers with any index the request's
// buttons (or the lone "OK" of a request without any) allow.
class FakeAlertPresenter final : public AlertPresenter
{
public:
    enum class Kind { Modal, Sheet };

    struct Shown
    {
        Kind kind;
        QWidget* window;
        AlertRequest request;
    };

    // Everything shown, in order.
    const QList<Shown>& shown() const { return m_shown; }
    // The buttons that answered, in order, whoever chose them.
    const QList<int>& answers() const { return m_answers; }

    void queueModalAnswer(int buttonIndex);
    // Answers what is up with the button; false when nothing is up.
    bool answer(int buttonIndex);
    // The sheet's window went away before an answer; false when nothing is up.
    bool windowClosed();

protected:
    void presentModal(const AlertRequest& request, std::function<void(int)> finish) override;
    void presentSheet(QWidget* window, const AlertRequest& request, std::function<void(int)> finish,
                      std::function<void()> abandon) override;
    bool pressButton(int buttonIndex) override;

private:
    QList<Shown> m_shown;
    QList<int> m_answers;
    std::deque<int> m_modalAnswers;
    std::function<void(int)> m_finish;
    std::function<void()> m_abandon;
};
