#include "TradeEngineHome.h"

#include "FileBytes.h"

#include "Platform/AppPaths.h"
#include "Public/CustomInfo.h"
#include "Trade/configmanager.h"
#include "Trade/trademodulemanager.h"

#include "clientinterface/CClientEnvConfig.h"
#include "clientinterface/module_interface.h"
#include "trade_client/trade_interface.h"

#include <QDir>
#include <QFile>

namespace {

struct StartedEngine
{
    void* module = nullptr;
    QString baseFolder;
};

bool& startedByHome()
{
    static bool started = false;
    return started;
}

const StartedEngine& startedEngine()
{
    static const StartedEngine engine = [] {
        startedByHome() = !TradeEngineHome::engineRuns();
        // The documents folder of the moment comes back as it was: an override, or none.
        const QString previous = AppPaths::documentsPath();
        AppPaths::setDocumentsPath(QString());
        const bool overridden = AppPaths::documentsPath() != previous;
        AppPaths::setDocumentsPath(QDir(AppPaths::homePath()).filePath(QStringLiteral("TradeEngine")));
        StartedEngine started;
        started.module = trademodulemanager::shareInstance().getPublicModule();
        started.baseFolder = configmanager::tradeBaseFolder(CustomInfo::sharedInstance().getQSName());
        AppPaths::setDocumentsPath(overridden ? previous : QString());
        return started;
    }();
    return engine;
}

// The broker level the homes have open on the public instance; empty for none.
QString& openBroker()
{
    static QString broker;
    return broker;
}

} // namespace

// Each home starts from an empty level, also for a name used before in the process; the level
// takes writes only once its qovan.ini exists.
TradeEngineHome::TradeEngineHome(const QString& broker)
    : m_broker(broker)
    , m_previousBroker(openBroker())
{
    QDir(brokerFolder()).removeRecursively();
    QDir().mkpath(brokerFolder());
    writeBytes(brokerFolder() + QStringLiteral("qovan.ini"), QByteArray());
    openBrokerLevel(publicModule(), broker);
    openBroker() = broker;
}

// The first replacement of a file holds its original.
TradeEngineHome::~TradeEngineHome()
{
    openBrokerLevel(publicModule(), m_previousBroker);
    openBroker() = m_previousBroker;
    for (auto file = m_replacedFiles.crbegin(); file != m_replacedFiles.crend(); ++file) {
        if (file->previous)
            writeBytes(file->path, *file->previous);
        else
            QFile::remove(file->path);
    }
}

void* TradeEngineHome::publicModule()
{
    return startedEngine().module;
}

bool TradeEngineHome::anyOpen()
{
    return !openBroker().isEmpty();
}

bool TradeEngineHome::startedHere()
{
    return startedByHome();
}

bool TradeEngineHome::engineRuns()
{
    return module_interface::FindModule(CI_TRADE_MODULE_NAME, trademodulemanager::PublicInstance, 0) != nullptr;
}

QString TradeEngineHome::baseFolder()
{
    return startedEngine().baseFolder;
}

QString TradeEngineHome::brokerFolder() const
{
    return baseFolder() + QStringLiteral("config/trade/communal/@") + m_broker + u'/';
}

bool TradeEngineHome::writeBrokerFile(const QString& name, const QByteArray& text) const
{
    if (!writeBytes(brokerFolder() + name, text))
        return false;
    // A level opened again reads its files afresh.
    openBrokerLevel(publicModule(), QString());
    openBrokerLevel(publicModule(), m_broker);
    return true;
}

bool TradeEngineHome::writeSystemFile(const QString& path, const QByteArray& text)
{
    const QString file = baseFolder() + path;
    std::optional<QByteArray> previous;
    if (QFile::exists(file))
        previous = readBytes(file);
    m_replacedFiles.append({file, previous});
    return writeBytes(file, text);
}

void* TradeEngineHome::loadModule() const
{
    void* const module = trademodulemanager::shareInstance().getOneModule();
    if (!module)
        return nullptr;
    module_interface::RunModuleInterface(module);
    openBrokerLevel(module, m_broker);
    return module;
}

void TradeEngineHome::openBrokerLevelOn(void* module) const
{
    openBrokerLevel(module, m_broker);
}

// The module variable "Product" names the broker level the module opens.
void TradeEngineHome::openBrokerLevel(void* module, const QString& broker)
{
    SetClientEnvVariable(module_interface::GetModuleDomain(module).c_str(), "Product", broker.toUtf8().constData());
    module_interface::OnEnvVariableChanged(module);
}
