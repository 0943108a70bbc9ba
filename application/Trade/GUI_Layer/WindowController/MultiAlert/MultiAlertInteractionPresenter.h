#pragma once

#include "Trade/InteractionPresenter.h"

#include <QString>

#include <functional>
#include <memory>

// The shown form of the interaction dialogs: the trade alert window, of normal or large size,
// each made on first use and kept, or the delegate's own. Registered as the shared
// InteractionPresenter. GUI thread only.
class MultiAlertInteractionPresenter final : public InteractionPresenter
{
public:
    // Makes the alert window of a layout ("MultiAlertWindow" or "MultiAlertWindowLarge").
    using WindowFactory = std::function<std::unique_ptr<MultiAlertWindow>(const QString& layoutName)>;

    // No factory: windows with the shared collaborators.
    explicit MultiAlertInteractionPresenter(WindowFactory factory = {});
    ~MultiAlertInteractionPresenter() override;

    void present(QObject* window, const InteractionDialog& dialog, MultiAlertWindow* ownWindow, quint64 alertSize,
                 Completion completion) override;

    // The large window for size 1, the normal one otherwise.
    MultiAlertWindow* getAlertWndCtr(quint64 alertSize);

private:
    WindowFactory m_factory;
    std::unique_ptr<MultiAlertWindow> m_normal;
    std::unique_ptr<MultiAlertWindow> m_large;
};
