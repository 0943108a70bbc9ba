#include "Trade/JYTradeDateManage.h"

#include "Platform/MainQueue.h"
#include "Public/QuoteLoginService.h"
#include "Trade/tools.h"

#include <QDate>

namespace {

// A server time at or before 2000-01-01 00:00 Beijing time is none.
constexpr qint64 NoServerTimeUpTo = 946656000;

const QString DateFormat = QStringLiteral("yyyyMMdd");

// The Beijing time of day as the number HHmm; -1 for an empty timestamp.
int beijingHourMinute(const QString& timestamp)
{
    if (tools::isNilOrEmpty(timestamp))
        return -1;
    const QString hourMinute = tools::getDateStrWithTimestamp(timestamp.toLongLong(), QStringLiteral("HHmm"));
    return hourMinute.isEmpty() ? -1 : hourMinute.toInt();
}

} // namespace

JYTradeDateManage::JYTradeDateManage(const QuoteLoginService* login)
    : m_login(login)
{
}

JYTradeDateManage& JYTradeDateManage::shareInstance()
{
    static JYTradeDateManage* const calendar = new JYTradeDateManage();
    return *calendar;
}

void JYTradeDateManage::requestQuotaDateTimeWithSucceedBlock(SucceedBlock block)
{
    if (!block)
        return;
    MainQueue::runOrPost([login = m_login, block = std::move(block)] {
        const QuoteLoginService& clock = login ? *login : QuoteLoginService::sharedInstance();
        const std::optional<qint64> seconds = clock.getServerTime();
        block(seconds && *seconds > NoServerTimeUpTo ? QString::number(*seconds) : QStringLiteral(""));
    });
}

bool JYTradeDateManage::isTimeBetween0000And8300WithTimestamp(const QString& timestamp) const
{
    const int hourMinute = beijingHourMinute(timestamp);
    return hourMinute >= 1 && hourMinute <= 830;
}

bool JYTradeDateManage::isTimeBetween8300And2000WithTimestamp(const QString& timestamp) const
{
    const int hourMinute = beijingHourMinute(timestamp);
    return hourMinute >= 831 && hourMinute <= 1999;
}

QString JYTradeDateManage::getPreviousTradeDateWithDate(const QString& date) const
{
    QDate day = QDate::fromString(date, DateFormat);
    if (!day.isValid())
        return QStringLiteral("");
    do
        day = day.addDays(-1);
    while (day.dayOfWeek() > 5);
    return day.toString(DateFormat);
}
