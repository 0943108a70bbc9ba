#include "OpenModalRunner.h"

#include <QDialog>

void OpenModalRunner::runModal(QDialog& dialog)
{
    ++m_runs;
    m_running = &dialog;
    dialog.open();
}

void OpenModalRunner::stopModal(QDialog& dialog)
{
    if (m_running == &dialog)
        m_running = nullptr;
}
