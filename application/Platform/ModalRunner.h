#pragma once

class QDialog;

// Runs a window as the application's modal window, the platform's modal run: runModal()
// shows the dialog application-modal and returns once stopModal() (or the dialog's own
// end) has ended the run. Windows take a ModalRunner* that defaults to sharedInstance(),
// which runs the dialog's own event loop; tests hand in a runner that opens the dialog
// and returns at once. GUI thread only.
class ModalRunner
{
public:
    virtual ~ModalRunner() = default;

    virtual void runModal(QDialog& dialog);
    // Nothing when the dialog is not running.
    virtual void stopModal(QDialog& dialog);

    static ModalRunner& sharedInstance();
};
