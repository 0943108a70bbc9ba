/*
 * Keeps secrets in the desktop keyring through QtKeychain jobs under the store's service name.
 * run() blocks the caller in a local event loop until the job finishes or its time limit passes.
 * Failures and time-outs are logged with the key, never the value, and count as failure.
 */
#include "Platform/KeyringSecretStore.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

constexpr int OperationLimitMs = 10000;
constexpr int ProbeLimitMs = 2000;
const char* const ProbeKey = "keyring-probe";

struct Outcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts the job (which deletes itself when done) and waits for it, within the limit.
Outcome run(QKeychain::Job* job, int limitMs)
{
    Outcome outcome;
    QEventLoop loop;
    // The connection's context is the loop, so a job that finishes after a time-out, once the loop
    // and the outcome are gone, writes into nothing.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = reading->textData();
        loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    job->start();
    // The job may report finished during start(). Entering the loop after that would wait out the
    // whole limit.
    if (!outcome.finished)
        loop.exec();
    return outcome;
}

template <typename Job>
Job* makeJob(const QString& key)
{
    auto* job = new Job(QLatin1String(KeyringSecretStore::Service));
    job->setAutoDelete(true);
    // Disables QtKeychain's insecure fallback, so the store uses the keyring alone.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

void warn(const char* operation, const QString& key, const Outcome& outcome)
{
    if (!outcome.finished)
        qWarning("secret store: keyring %s of %s took too long", operation, qPrintable(key));
    else
        qWarning("secret store: keyring %s of %s failed (error %d)", operation, qPrintable(key), int(outcome.error));
}

}

std::optional<QString> KeyringSecretStore::read(const QString& key)
{
    const Outcome outcome = run(makeJob<QKeychain::ReadPasswordJob>(key), OperationLimitMs);
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return outcome.text;
    // A missing entry is an ordinary absence and is not logged.
    if (!outcome.finished || outcome.error != QKeychain::EntryNotFound)
        warn("read", key, outcome);
    return std::nullopt;
}

bool KeyringSecretStore::write(const QString& key, const QString& value)
{
    auto* job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    const Outcome outcome = run(job, OperationLimitMs);
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return true;
    warn("write", key, outcome);
    return false;
}

bool KeyringSecretStore::remove(const QString& key)
{
    const Outcome outcome = run(makeJob<QKeychain::DeletePasswordJob>(key), OperationLimitMs);
    // Removing a key that is already absent counts as success.
    if (outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound))
        return true;
    warn("removal", key, outcome);
    return false;
}

bool KeyringSecretStore::answers()
{
    // Without a session bus address there is no bus to reach the keyring, so the store gives up at
    // once instead of waiting for the probe.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const Outcome outcome = run(makeJob<QKeychain::ReadPasswordJob>(QLatin1String(ProbeKey)), ProbeLimitMs);
    // A missing probe entry still proves the keyring answered.
    return outcome.finished && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}
