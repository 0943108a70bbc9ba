#pragma once

#include "Platform/AlertPresenter.h"

#include <QPointer>

class QMessageBox;

// AlertPresenter over QMessageBox: exec() for alerts, open() on the window for sheets. The texts
// show as plain text, each cut (with an ellipsis) to what keeps the box on its screen.
class MessageBoxAlertPresenter final : public AlertPresenter
{
protected:
    void presentModal(const AlertRequest& request, std::function<void(int)> finish) override;
    void presentSheet(QWidget* window, const AlertRequest& request, std::function<void(int)> finish,
                      std::function<void()> abandon) override;
    bool pressButton(int buttonIndex) override;
    std::function<bool()> watchWindow(QWidget* window) override;

private:
    static QMessageBox* build(QWidget* parent, const AlertRequest& request);
    static int chosenIndex(const QMessageBox& box);

    QPointer<QMessageBox> m_shown;
};
