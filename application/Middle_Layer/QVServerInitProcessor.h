#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <memory>

class MacDataService;
class NotificationCenter;
class QObject;
class TimerFactory;

// Listens for the quote server's initialisation push (a text reply under instance 10100) and
// asks the application to reload 5 s later. The quote login manager starts it after a login.
// Use on the GUI thread.
class QVServerInitProcessor : public ReceiveDispatchData
{
public:
    static constexpr const char* ReloadNotification = "AppReloadDataWhenReConnectedOrServerDidInitNotification";
    static constexpr int ReloadDelayMs = 5000;

    // Null arguments take the shared service, timers and centre.
    explicit QVServerInitProcessor(MacDataService* service = nullptr, TimerFactory* timers = nullptr,
                                   NotificationCenter* center = nullptr);
    ~QVServerInitProcessor() override;

    static QString requestText();

    void startObserveServerInitPushEvent();
    // Record-table answers to its own request are ignored; so is a text reply read without
    // decompression, which carries instance 0.
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;

private:
    MacDataService* m_service;
    TimerFactory* m_timers;
    NotificationCenter* m_center;
    // Pending reloads are dropped with the processor.
    std::unique_ptr<QObject> m_context;
};
