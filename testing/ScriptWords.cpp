/*
 * Two small parsers for the words of a script: a duration in whole milliseconds or seconds, and
 * the lookup of a name=value option.
 */
#include "ScriptWords.h"

#include <QRegularExpression>

namespace ScriptWords {

std::optional<std::chrono::milliseconds> durationOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)(ms|s)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 count = match.captured(1).toLongLong();
    // "3s" gives 3000 ms and "400ms" gives 400; the pattern rejects signs, decimals and spaces.
    return std::chrono::milliseconds(match.captured(2) == QLatin1String("s") ? count * 1000 : count);
}

QString optionOf(const QStringList& words, const QString& name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString& word : words) {
        // The first matching word wins; e.g. the words "wait" and "for=3s" with the name "for"
        // give "3s".
        if (word.startsWith(prefix))
            return word.mid(prefix.size());
    }
    return QString();
}

} // namespace ScriptWords
