/*
 * Answers names from a map set by setAnswer and logs every lookup, found or not, under one mutex.
 */
#include "FakeHostResolver.h"

void FakeHostResolver::setAnswer(const QString& host, const QStringList& addresses)
{
    std::lock_guard lock(m_mutex);
    // A second answer for the same host replaces the first.
    m_answers.insert(host, addresses);
}

std::optional<QStringList> FakeHostResolver::resolve(const QString& host)
{
    std::lock_guard lock(m_mutex);
    m_asked.append(host);
    const auto found = m_answers.constFind(host);
    if (found == m_answers.cend())
        return std::nullopt;
    return *found;
}

QStringList FakeHostResolver::askedHosts() const
{
    std::lock_guard lock(m_mutex);
    return m_asked;
}
