#pragma once

#include "Trade/InteractionDialog.h"
#include "Trade/InteractionPresenter.h"

#include <QList>

class QThread;

// An InteractionPresenter that records each dialog it is asked to show, with the window, the
// delegate's own alert window, the size and the thread, and answers only when told. GUI thread.
class RecordingInteractionPresenter final : public InteractionPresenter
{
public:
    struct Shown
    {
        QObject* window;
        InteractionDialog dialog;
        MultiAlertWindow* ownWindow;
        quint64 alertSize;
        QThread* thread;
    };

    void present(QObject* window, const InteractionDialog& dialog, MultiAlertWindow* ownWindow, quint64 alertSize,
                 Completion completion) override;

    const QList<Shown>& shown() const { return m_shown; }
    // Answers the dialog shown last with the code, as its alert window would; false when none
    // was shown.
    bool answer(qint64 returnCode);
    // The same for an earlier dialog, by its place in shown().
    bool answer(qsizetype index, qint64 returnCode);

private:
    QList<Shown> m_shown;
    QList<Completion> m_completions;
};
