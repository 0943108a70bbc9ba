#include "Trade/trademodulemanager.h"

#include "Public/CustomInfo.h"
#include "Trade/configmanager.h"

#include "clientinterface/module_interface.h"
#include "trade_client/trade_interface.h"

#include <QFile>

trademodulemanager& trademodulemanager::shareInstance()
{
    static auto* instance = new trademodulemanager;
    return *instance;
}

trademodulemanager::trademodulemanager()
{
    initializaton();
    _aModuleCount = 1;
}

// The folder goes to the library in the file system's encoding, so that the engine opens the
// folder the templates were installed in whatever characters its path holds.
void trademodulemanager::initializaton()
{
    configmanager::shareInstance();
    const QString folder = configmanager::tradeBaseFolder(CustomInfo::sharedInstance().getQSName());
    module_interface::InitModuleInterface(QFile::encodeName(folder).constData());
    lpModuleName = trade_interface::RegisterTradeModule();
    if (lpModuleName == nullptr)
        return;
    if (module_interface::LoadModuleInterface(lpModuleName, PublicInstance, 0, hModuleComm) == 0)
        module_interface::RunModuleInterface(hModuleComm);
    else
        hModuleComm = nullptr;
}

void* trademodulemanager::getOneModule()
{
    const quint64 number = _aModuleCount++;
    if (lpModuleName == nullptr)
        return nullptr;
    const QByteArray instance = QByteArray(PublicInstance) + '-' + QByteArray::number(number);
    void* module = nullptr;
    return module_interface::LoadModuleInterface(lpModuleName, instance.constData(), 0, module) >= 0 ? module : nullptr;
}
