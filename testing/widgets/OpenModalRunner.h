#pragma once

#include "Platform/ModalRunner.h"

#include <QDialog>
#include <QPointer>

// A modal run for tests: runModal() opens the dialog and returns at once; the run lasts
// until stopModal() ends it explicitly (the dialog stays as it is).
class OpenModalRunner final : public ModalRunner
{
public:
    void runModal(QDialog& dialog) override;
    void stopModal(QDialog& dialog) override;

    bool isRunning() const { return !m_running.isNull(); }
    QDialog* runningDialog() const { return m_running; }
    int runs() const { return m_runs; }

private:
    QPointer<QDialog> m_running;
    int m_runs = 0;
};
