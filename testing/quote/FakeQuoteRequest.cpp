/*
 * Splits a request text at '&' into name/value pairs, each cut at its first '=', and reads values
 * back by name. value() returns the first match, and list(), id() and instance() all go through
 * it, so a missing key gives an empty list or -1.
 */
#include "quote/FakeQuoteRequest.h"

FakeQuoteRequest FakeQuoteRequest::parse(int connection, const QString& text)
{
    FakeQuoteRequest request;
    request.connection = connection;
    request.text = text;
    for (const QString& field : text.split(QLatin1Char('&'))) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        if (equals < 0)
            request.fields.append({field, QString()});
        else
            request.fields.append({field.left(equals), field.mid(equals + 1)});
    }
    return request;
}

QString FakeQuoteRequest::value(const QString& key) const
{
    for (const auto& [name, value] : fields) {
        if (name == key)
            return value.isNull() ? QStringLiteral("") : value;
    }
    return QString();
}

QStringList FakeQuoteRequest::list(const QString& key) const
{
    const QString text = value(key);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

int FakeQuoteRequest::id() const
{
    bool ok = false;
    const int number = value(QStringLiteral("id")).toInt(&ok);
    return ok ? number : -1;
}

long FakeQuoteRequest::instance() const
{
    bool ok = false;
    const long number = value(QStringLiteral("instance")).toLong(&ok);
    return ok ? number : -1;
}
