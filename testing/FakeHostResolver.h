#pragma once

#include "Platform/HostResolver.h"

#include <QMap>

#include <mutex>

// A resolver of tests: each name answers its canned list; a name without one fails.
// Records the names asked, from any thread.
class FakeHostResolver : public HostResolver
{
public:
    void setAnswer(const QString& host, const QStringList& addresses);
    std::optional<QStringList> resolve(const QString& host) override;
    QStringList askedHosts() const;

private:
    mutable std::mutex m_mutex;
    QMap<QString, QStringList> m_answers;
    QStringList m_asked;
};
