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
    m_presenting = true;
    presentSheet(window, request, finisher(std::move(answer)), [this] { m_presenting = false; });
    return true;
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
    };
}

void AlertPresenter::setSharedFactory(AlertPresenter* (*factory)())
{
    SharedFactory<AlertPresenter>::set(factory);
}

AlertPresenter& AlertPresenter::sharedInstance()
{
    return SharedFactory<AlertPresenter>::instance("No alert presenter: the widget layer is not linked in");
}
