#include "Platform/ModalRunner.h"

#include <QDialog>

void ModalRunner::runModal(QDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}

// The dialog's loop ends as the dialog hides.
void ModalRunner::stopModal(QDialog& dialog)
{
    if (dialog.isVisible())
        dialog.done(QDialog::Rejected);
}

ModalRunner& ModalRunner::sharedInstance()
{
    static auto* runner = new ModalRunner;
    return *runner;
}
