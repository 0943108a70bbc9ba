/*
 * Writes the current year's weekdays into the trade calendar file and records a refresh time in
 * the standard user defaults. The destructor removes the file and the refresh key again.
 */
#include "SharedTradeCalendarSeed.h"

#include "FakeTradeCalendarService.h"

#include "Platform/UserDefaults.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/tools.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

SharedTradeCalendarSeed::SharedTradeCalendarSeed()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The year is taken in the calendar's own time zone, so around new year it can differ from the
    // UTC year.
    const int year = now.toTimeZone(QTimeZone(JYTradeDateManage::TimeZoneName)).date().year();
    for (const QString& monthDay : FakeTradeCalendarService::weekdaysOf(year))
        m_days.append(QString::number(year) + monthDay);
    m_path = tools::getSaveToDocumentsFileWithLastPath(QLatin1String(JYTradeDateManage::FolderName))
             + QLatin1String(JYTradeDateManage::FileName);
    tools::saveArrayWithName(QLatin1String(JYTradeDateManage::FileName), QVariant(m_days).toList(),
                             QLatin1String(JYTradeDateManage::FolderName));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The refresh time is stored as epoch seconds in text form, and synchronize writes it out.
    defaults.setObject(QString::number(now.toSecsSinceEpoch()), QLatin1String(JYTradeDateManage::LastRefreshKey));
    defaults.synchronize();
}

SharedTradeCalendarSeed::~SharedTradeCalendarSeed()
{
    // Only the path computed in the constructor is removed.
    QFile::remove(m_path);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QLatin1String(JYTradeDateManage::LastRefreshKey));
    defaults.synchronize();
}
