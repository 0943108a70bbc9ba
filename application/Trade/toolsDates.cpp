/*
 * Formats moments in Beijing time and reads and writes files under a named sub-folder of the
 * documents folder. Both date formatters convert the QDateTime into the zone from beijingTime
 * before applying the Qt pattern, so the text does not depend on the machine's zone. Saves go
 * through preparedPath, which builds "<documents>/<folder>/" with
 * getSaveToDocumentsFileWithLastPath and creates the folders first. Reads use the same path but
 * create nothing.
 */
#include "Trade/tools.h"

#include "Platform/AppPaths.h"
#include "Platform/PropertyList.h"
#include "Public/QuoteLoginService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>

namespace {

QString inBeijing(const QDateTime& moment, const QString& pattern)
{
    return moment.toTimeZone(tools::beijingTime()).toString(pattern);
}

// The file's path under a documents sub-folder that exists or has just been made; "" when the
// names are empty or the folder cannot be made.
QString preparedPath(const QString& fileName, const QString& folderName)
{
    if (tools::isNilOrEmpty(fileName))
        return QString();
    const QString folder = tools::getSaveToDocumentsFileWithLastPath(folderName);
    // mkpath also returns true when the folder already exists, so repeated saves into one folder
    // go ahead.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder + fileName;
}

} // namespace

// Without the system's zone files the named zone is invalid, and every moment would read as
// invalid; China has kept UTC+8 without daylight saving since 1991.
const QTimeZone& tools::beijingTime()
{
    static const QTimeZone zone = [] {
        const QTimeZone named("Asia/Shanghai");
        // A fixed UTC+8 offset needs no zone files, so formatting still yields text on such
        // systems.
        return named.isValid() ? named : QTimeZone(8 * 3600);
    }();
    return zone;
}

QString tools::getDateWithFormatter(const QString& pattern, const QuoteLoginService* login)
{
    if (isNilOrEmpty(pattern))
        return QStringLiteral("");
    const QuoteLoginService& clock = login ? *login : QuoteLoginService::sharedInstance();
    return inBeijing(clock.getServerDate(), pattern);
}

QString tools::getDateStrWithTimestamp(qint64 secondsSince1970, const QString& pattern)
{
    // Zero seconds counts as no timestamp, so the epoch moment itself is never formatted.
    if (secondsSince1970 == 0 || isNilOrEmpty(pattern))
        return QStringLiteral("");
    return inBeijing(QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC), pattern);
}

QString tools::getNativeTimestamp()
{
    // "%.0f" rounds to the nearest second, so 1600 ms since 1970 gives "2".
    return QString::asprintf("%.0f", double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
}

QString tools::getSaveToDocumentsFileWithLastPath(const QString& folderName)
{
    const QString documents = AppPaths::documentsPath();
    if (isNilOrEmpty(folderName) || documents.isEmpty())
        return QStringLiteral("");
    return documents + u'/' + folderName + u'/';
}

void tools::saveArrayWithName(const QString& fileName, const QVariantList& array, const QString& folderName)
{
    const QString path = preparedPath(fileName, folderName);
    if (!path.isEmpty())
        PropertyList::write(array, path);
}

void tools::saveDataWithName(const QString& fileName, const QByteArray& data, const QString& folderName)
{
    const QString path = preparedPath(fileName, folderName);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // Commit happens only after every byte is written; otherwise QSaveFile discards its temporary
    // file and the previous file stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        file.commit();
}

std::optional<QByteArray> tools::getDataToDocumentsFilesWithName(const QString& fileName, const QString& folderName)
{
    if (isNilOrEmpty(fileName))
        return std::nullopt;
    // An empty folder name makes the prefix "", so the file name is opened alone, relative to the
    // working directory.
    QFile file(getSaveToDocumentsFileWithLastPath(folderName) + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A read error after a successful open yields nothing rather than partial bytes.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
