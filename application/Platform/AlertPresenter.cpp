#include "Platform/AlertPresenter.h"

#include "Platform/SharedFactory.h"

bool AlertPresenter::runModal(const AlertRequest& request, Answer answer)
{
    if (m_presenting)
        return false;
    m_presenting = true;
    presentModal(request, finisher(std::move(answer)));
    return true;
}

bool AlertPresenter::beginSheet(QWidget* window, const AlertRequest& request, Answer answer)
{
    if (m_presenting)
        return false;
    present(window, request, std::move(answer));
    return true;
}

void AlertPresenter::queueSheet(QWidget* window, const AlertRequest& request, Answer answer)
{
    if (!m_presenting && m_waiting.empty()) {
        present(window, request, std::move(answer));
        return;
    }
    m_waiting.push_back({window, watchWindow(window), request, std::move(answer)});
}

void AlertPresenter::present(QWidget* window, const AlertRequest& request, Answer answer)
{
    m_presenting = true;
    presentSheet(window, request, finisher(std::move(answer)), [this] { freed(); });
}

bool AlertPresenter::clickButton(int buttonIndex)
{
    return m_presenting && pressButton(buttonIndex);
}

std::function<void(int)> AlertPresenter::finisher(Answer answer)
{
    return [this, answer = std::move(answer)](int buttonIndex) {
        m_presenting = false;
        if (answer)
            answer(buttonIndex);
        showNextWaiting();
    };
}

void AlertPresenter::freed()
{
    m_presenting = false;
    showNextWaiting();
}

void AlertPresenter::showNextWaiting()
{
    while (!m_presenting && !m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (next.windowAlive())
            present(next.window, next.request, std::move(next.answer));
    }
}

std::function<bool()> AlertPresenter::watchWindow(QWidget*)
{
    return [] { return true; };
}

void AlertPresenter::setSharedFactory(AlertPresenter* (*factory)())
{
    SharedFactory<AlertPresenter>::set(factory);
}

AlertPresenter& AlertPresenter::sharedInstance()
{
    return SharedFactory<AlertPresenter>::instance("No alert presenter: the widget layer is not linked in");
}
