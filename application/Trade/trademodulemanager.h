#pragma once

#include <QtGlobal>

#include <atomic>

// The owner of the trade engine. Created on first use: the trade configuration is installed
// (configmanager), the engine is started in the trade base folder, the "trade" module registered
// and its public instance "ruvoriri" loaded and run. Each trade session then gets an instance of
// its own, "ruvoriri-1", "ruvoriri-2" and so on; numbers are never reused, so no two sessions
// share a domain of variables. The engine lives until the process ends; it cannot be started
// again in the same process. Never destroyed; thread-safe.
class trademodulemanager
{
public:
    static constexpr const char* PublicInstance = "ruvoriri";

    static trademodulemanager& shareInstance();

    // The public instance; null when the engine refused to load it.
    void* getPublicModule() const { return hModuleComm; }
    // A new session instance, not yet running; null when none could be loaded. The number is used
    // up either way.
    void* getOneModule();

private:
    trademodulemanager();
    void initializaton();

    void* hModuleComm = nullptr;
    const char* lpModuleName = nullptr;
    std::atomic<quint64> _aModuleCount{0};
};
