#pragma once

class MacDataService;
class NotificationCenter;
class QVStaticTextManager;
class SelfStockStore;
class SubscribeDataPool;
class TimerFactory;

// The services a list uses; a null one means the shared instance.
struct QVTableServices
{
    MacDataService* dataService = nullptr;
    SubscribeDataPool* pool = nullptr;
    TimerFactory* timers = nullptr;
    NotificationCenter* notifications = nullptr;
    SelfStockStore* selfStocks = nullptr;
    QVStaticTextManager* staticTexts = nullptr;
};
