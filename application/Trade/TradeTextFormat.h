#pragma once

#include <QString>
#include <QStringList>

// Fills a text of the trade string table that serves as a format with the given texts, without
// ever reading past them: "%@", "%s", "%d", "%ld", "%lu" and "%lld" take the arguments in order,
// "%%" gives "%", and "&return&" gives a line feed. A specifier with no argument left, and any
// other "%", stays as it stands; surplus arguments are ignored. What an argument brings in is
// never scanned again, so broker data holding "%" or "&return&" shows as it is. Callers turn
// numbers into text first. Stateless; safe from any thread.
class TradeTextFormat
{
public:
    TradeTextFormat() = delete;

    static QString format(const QString& format, const QStringList& arguments);
};
