/*
 * Fake per-year trading calendar served under Folder. A matching request records its year, then
 * gets a body chosen by the current variant: that year's weekdays, the fixed day list, an empty
 * array, or a JSON object.
 */
#include "FakeTradeCalendarService.h"

#include "FakeHttpServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

FakeTradeCalendarService::FakeTradeCalendarService(FakeHttpServer& http)
{
    http.routeUnder(QLatin1String(Folder), [this](const FakeHttpRequest& request) {
        // Only exactly four digits match, as in "/mobilecfxf/data/json_2024.txt". Any other path
        // under the folder gets 404 and records nothing.
        static const QRegularExpression calendarFile(QStringLiteral("^/mobilecfxf/data/json_(\\d{4})\\.txt$"));
        const QRegularExpressionMatch match = calendarFile.match(request.path);
        if (!match.hasMatch())
            return FakeHttpResponse{404, {}};
        // Each matching request is recorded, repeats included.
        m_years.append(match.captured(1));
        return FakeHttpResponse{200, calendarOf(match.captured(1).toInt())};
    });
}

void FakeTradeCalendarService::setDays(const QStringList& days)
{
    // Switches the variant as well, so the same list is served for every year.
    m_days = days;
    m_variant = Variant::SetDays;
}

QStringList FakeTradeCalendarService::weekdaysOf(int year)
{
    QStringList days;
    // The loop ends when adding a day rolls into the next year. Days 1 to 5 are Monday to Friday,
    // e.g. "0102".
    for (QDate day(year, 1, 1); day.year() == year; day = day.addDays(1)) {
        if (day.dayOfWeek() <= 5)
            days.append(day.toString(QStringLiteral("MMdd")));
    }
    return days;
}

QByteArray FakeTradeCalendarService::calendarOf(int year) const
{
    switch (m_variant) {
    case Variant::Weekdays:
        return QJsonDocument(QJsonArray::fromStringList(weekdaysOf(year))).toJson(QJsonDocument::Compact);
    case Variant::SetDays:
        return QJsonDocument(QJsonArray::fromStringList(m_days)).toJson(QJsonDocument::Compact);
    case Variant::EmptyArray:
        return "[]";
    case Variant::NotArray:
        // A JSON object rather than an array.
        return R"({"0102":"0103"})";
    }
    return {};
}
