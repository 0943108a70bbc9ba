#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The one trade engine of a test process and the folder it works in.
//
// The engine is process-wide and cannot be started twice, so every test that needs it shares the
// one started here on first use, through trademodulemanager, with "TradeEngine" under AppPaths' home
// (the test binary's TemporaryHome) as the documents folder and the bundle's templates installed
// there; the documents folder of the moment, overridden or not, comes back afterwards. Nothing
// starts until a test asks for the module.
//
// A test that needs configuration files or writes values makes a TradeEngineHome with a broker name
// of its own: while it lives the public module's broker level is open on
// "config/trade/communal/@<broker>/", emptied first but for an empty qovan.ini, where values
// written without a user go, so tests never meet each other's files nor an earlier run's. When it
// goes, the level open before it (another home's, or none) opens again. With no level open,
// values go to the system level, which every later home reads through: TradeAccountFixture opens
// a home of its own then.
//
// The system level's files (commu.ini, string.ini) are read once by each module instance, when
// it is loaded: a test that needs other ones replaces them through the home and loads a module
// instance of its own afterwards; the files come back when the home goes. Main thread.
class TradeEngineHome
{
public:
    explicit TradeEngineHome(const QString& broker);
    ~TradeEngineHome();
    TradeEngineHome(const TradeEngineHome&) = delete;
    TradeEngineHome& operator=(const TradeEngineHome&) = delete;

    // The running public instance; starts the engine on the first call.
    static void* publicModule();
    // Whether a home is open on the public instance.
    static bool anyOpen();
    // Whether the engine runs and was started here, not elsewhere (in another documents folder).
    static bool startedHere();
    // Whether the engine runs, started here or not.
    static bool engineRuns();
    // The folder the engine was started in, with a trailing separator; starts it like publicModule().
    static QString baseFolder();

    // The broker level's folder, with a trailing separator.
    QString brokerFolder() const;
    // Replaces a file of the broker level ("qovan.ini", "server.ini") and has the module read it again.
    bool writeBrokerFile(const QString& name, const QByteArray& text) const;
    // Replaces a file of the system level (its path under the base folder, such as
    // "config/trade/communal/commu.ini") until the home goes.
    bool writeSystemFile(const QString& path, const QByteArray& text);
    // A module instance loaded now, running, with this home's broker level open; it stays loaded
    // until the process ends.
    void* loadModule() const;
    // Opens this home's broker level on a module instance loaded elsewhere, such as an account's
    // session, which then reads the level's files.
    void openBrokerLevelOn(void* module) const;

private:
    struct ReplacedFile
    {
        QString path;
        std::optional<QByteArray> previous;
    };

    static void openBrokerLevel(void* module, const QString& broker);

    QString m_broker;
    QString m_previousBroker;  // of the home open when this one was made, if any
    QList<ReplacedFile> m_replacedFiles;
};
