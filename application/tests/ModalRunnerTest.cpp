#include "Platform/ModalRunner.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

// The program's modal run: the call returns once the run is stopped or the dialog closes.
TEST(ModalRunner, RunsTheDialogApplicationModalUntilStoppedOrClosed)
{
    ModalRunner& runner = ModalRunner::sharedInstance();
    QDialog dialog;
    runner.stopModal(dialog);
    EXPECT_FALSE(dialog.isVisible());

    bool shownModal = false;
    QTimer::singleShot(0, &dialog, [&] {
        shownModal = dialog.isVisible() && dialog.windowModality() == Qt::ApplicationModal;
        runner.stopModal(dialog);
    });
    runner.runModal(dialog);
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(dialog.isVisible());

    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    runner.runModal(dialog);
    EXPECT_FALSE(dialog.isVisible());
}
