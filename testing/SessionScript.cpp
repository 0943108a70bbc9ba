/*
 * A line interpreter for session scripts. Verbs map joined words to handlers. run strips comments
 * and blank lines and passes each remaining line to step, which picks the verb with the most
 * matching leading words and stops the run at the first error.
 */
#include "SessionScript.h"

#include "ScriptWords.h"

SessionScript::SessionScript(Verb client, Advance advance)
{
    add(QStringLiteral("client"), std::move(client));
    add(QStringLiteral("advance"), [advance = std::move(advance)](const QStringList& words) {
        // A first word that durationOf cannot read fails the line with "not a duration", and the
        // clock does not move.
        const auto duration = ScriptWords::durationOf(words.value(0));
        return duration ? advance(*duration) : QStringLiteral("not a duration");
    });
}

void SessionScript::add(const QString& verb, Verb run)
{
    // Adding a verb that already exists replaces its handler.
    m_verbs[verb] = std::move(run);
}

QString SessionScript::run(const QString& script) const
{
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        // Everything after the first '#' is dropped. Reported line numbers count blank and comment
        // lines too, because index runs over every split line.
        const QString line = lines[index].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QString error = step(line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!error.isEmpty())
            return QStringLiteral("line %1 \"%2\": %3\n%4").arg(index + 1).arg(line, error, m_context ? m_context() : QString());
    }
    return QString();
}

QString SessionScript::step(const QStringList& words) const
{
    // The longest prefix is tried first, so "expect login now" goes to "expect login" before
    // "expect", with "now" passed on.
    for (qsizetype length = words.size(); length > 0; --length) {
        const auto verb = m_verbs.find(words.first(length).join(QLatin1Char(' ')));
        if (verb != m_verbs.end())
            return verb->second(words.mid(length));
    }
    return QStringLiteral("unknown line");
}
