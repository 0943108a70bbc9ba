/*
 * Records each dialog it is asked to show beside its completion at the same index, so answer() can
 * later run the completion of any shown dialog, and can run it again because nothing is removed.
 */
#include "RecordingInteractionPresenter.h"

#include <QThread>

void RecordingInteractionPresenter::present(QObject* window, const InteractionDialog& dialog,
                                            MultiAlertWindow* ownWindow, quint64 alertSize, Completion completion)
{
    m_shown.append({window, dialog, ownWindow, alertSize, QThread::currentThread()});
    m_completions.append(std::move(completion));
}

bool RecordingInteractionPresenter::answer(qint64 returnCode)
{
    // With nothing shown the index is -1, so the range check returns false.
    return answer(m_completions.size() - 1, returnCode);
}

bool RecordingInteractionPresenter::answer(qsizetype index, qint64 returnCode)
{
    if (index < 0 || index >= m_completions.size())
        return false;
    if (m_completions[index])
        m_completions[index](returnCode);
    return true;
}
