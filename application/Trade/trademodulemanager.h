#pragma once

// Stand-in until the trade session lands: the first start-up steps of the engine's owner only.
//
// Created on first use: the trade configuration is installed (configmanager), the engine is
// started in the trade base folder, the "trade" module registered and its public instance
// "ruvoriri" loaded and run. The engine lives until the process ends; it cannot be started again
// in the same process. Never destroyed.
class trademodulemanager
{
public:
    static constexpr const char* PublicInstance = "ruvoriri";

    static trademodulemanager& shareInstance();

    // The public instance; null when the engine refused to load it.
    void* getPublicModule() const { return hModuleComm; }

private:
    trademodulemanager();
    void initializaton();

    void* hModuleComm = nullptr;
    const char* lpModuleName = nullptr;
};
