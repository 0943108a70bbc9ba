#include "SharedTradeCalendarSeed.h"

#include "FakeTradeCalendarService.h"

#include "Platform/PropertyList.h"
#include "Platform/UserDefaults.h"
#include "Trade/JYTradeDateManage.h"
#include "Trade/tools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

SharedTradeCalendarSeed::SharedTradeCalendarSeed()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int year = now.toTimeZone(QTimeZone(JYTradeDateManage::TimeZoneName)).date().year();
    for (const QString& monthDay : FakeTradeCalendarService::weekdaysOf(year))
        m_days.append(QString::number(year) + monthDay);
    const QString folder = tools::getSaveToDocumentsFileWithLastPath(QLatin1String(JYTradeDateManage::FolderName));
    QDir().mkpath(folder);
    m_path = folder + QLatin1String(JYTradeDateManage::FileName);
    PropertyList::write(m_days, m_path);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(QString::number(now.toSecsSinceEpoch()), QLatin1String(JYTradeDateManage::LastRefreshKey));
    defaults.synchronize();
}

SharedTradeCalendarSeed::~SharedTradeCalendarSeed()
{
    QFile::remove(m_path);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QLatin1String(JYTradeDateManage::LastRefreshKey));
    defaults.synchronize();
}
