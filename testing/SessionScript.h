#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>

// The run loop and the verb table the session scripts of both links share: a short text acted on
// and checked line by line, in order; the first line that fails ends the run. Words are split at
// blanks, '#' starts a comment. A line is handed to the verb of the most words that begins it.
//
// Every script knows two verbs; the links add their own:
//   advance D                      the client's clock moves by D ("400ms", "3s")
//   client WORDS ...               handed to the test's client: its actions and checks
class SessionScript
{
public:
    // Runs the words after the verb; an empty text when they succeeded, else the reason.
    using Verb = std::function<QString(const QStringList& words)>;
    using Advance = std::function<QString(std::chrono::milliseconds)>;

    SessionScript(Verb client, Advance advance);

    // A verb of one or more words ("drop", "expect login").
    void add(const QString& verb, Verb run);
    // What a failure shows below its line, such as the peer's last requests.
    void setContext(std::function<QString()> context) { m_context = std::move(context); }

    // An empty text when every line passed; otherwise the failing line, its reason and the context.
    QString run(const QString& script) const;

private:
    QString step(const QStringList& words) const;

    std::map<QString, Verb> m_verbs;
    std::function<QString()> m_context;
};
