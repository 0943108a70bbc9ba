/*
 * Holds at most one pending alert, as its finish and abandon callbacks. answer and windowClosed
 * each clear both before running one, so a second call finds nothing up.
 */
#include "FakeAlertPresenter.h"

#include <algorithm>
#include <utility>

void FakeAlertPresenter::queueModalAnswer(int buttonIndex)
{
    m_modalAnswers.push_back(buttonIndex);
}

bool FakeAlertPresenter::answer(int buttonIndex)
{
    // Taken out before it is called, so a finish that presents a new alert does not have that
    // alert's callback wiped afterwards.
    auto finish = std::exchange(m_finish, nullptr);
    m_abandon = nullptr;
    if (!finish)
        return false;
    m_answers.append(buttonIndex);
    finish(buttonIndex);
    return true;
}

bool FakeAlertPresenter::windowClosed()
{
    if (!m_abandon)
        return false;
    auto abandon = std::exchange(m_abandon, nullptr);
    m_finish = nullptr;
    abandon();
    return true;
}

void FakeAlertPresenter::presentModal(const AlertRequest& request, std::function<void(int)> finish)
{
    m_shown.append({Kind::Modal, nullptr, request});
    if (m_modalAnswers.empty()) {
        // With no queued answer, the finish is kept for a later answer() call.
        m_finish = std::move(finish);
        return;
    }
    const int buttonIndex = m_modalAnswers.front();
    m_modalAnswers.pop_front();
    m_answers.append(buttonIndex);
    finish(buttonIndex);
}

void FakeAlertPresenter::presentSheet(QWidget* window, const AlertRequest& request, std::function<void(int)> finish,
                                      std::function<void()> abandon)
{
    m_shown.append({Kind::Sheet, window, request});
    m_finish = std::move(finish);
    m_abandon = std::move(abandon);
}

bool FakeAlertPresenter::pressButton(int buttonIndex)
{
    // A request with no buttons counts as one, the lone OK, so index 0 is in range. shown must not
    // be empty here, because its last entry is read.
    const qsizetype buttons = std::max<qsizetype>(m_shown.constLast().request.buttons.size(), 1);
    return buttonIndex >= 0 && buttonIndex < buttons && answer(buttonIndex);
}
