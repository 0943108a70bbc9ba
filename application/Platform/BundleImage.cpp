#include "Platform/BundleImage.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QString>

#include <utility>

Q_LOGGING_CATEGORY(bundleImageLog, "qovan.platform.images")

namespace {

QString& imageFolder()
{
    static QString folder = QStringLiteral(":/images");
    return folder;
}

QPixmap load(const QString& baseName, const QString& suffix)
{
    return QPixmap(imageFolder() + QLatin1Char('/') + baseName + suffix + QLatin1String(".png"));
}

} // namespace

QPixmap BundleImage::named(const QString& name)
{
    return named(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap BundleImage::named(const QString& name, qreal devicePixelRatio)
{
    QString baseName = name;
    if (baseName.endsWith(QLatin1String(".png")))
        baseName.chop(4);
    if (devicePixelRatio > 1) {
        QPixmap sharp = load(baseName, QStringLiteral("@2x"));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    QPixmap image = load(baseName, QString());
    if (image.isNull())
        qCWarning(bundleImageLog, "the bundle has no image \"%s.png\" in %s", qUtf8Printable(baseName),
                  qUtf8Printable(imageFolder()));
    return image;
}

QString BundleImage::setFolder(const QString& folder)
{
    return std::exchange(imageFolder(), folder);
}
