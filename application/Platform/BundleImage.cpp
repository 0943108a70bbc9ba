#include "Platform/BundleImage.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPixmap>
#include <QString>
#include <QStyle>

#include <optional>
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

std::optional<QStyle::StandardPixmap> standardAlertImage(const QString& name)
{
    if (name == QLatin1String("NSInfo"))
        return QStyle::SP_MessageBoxInformation;
    if (name == QLatin1String("NSCaution"))
        return QStyle::SP_MessageBoxWarning;
    return std::nullopt;
}

QPixmap styleImage(QStyle::StandardPixmap which, qreal devicePixelRatio)
{
    const QStyle* style = QApplication::style();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(which).pixmap(QSize(side, side), devicePixelRatio);
}

} // namespace

QPixmap BundleImage::named(const QString& name)
{
    return named(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QPixmap BundleImage::named(const QString& name, qreal devicePixelRatio)
{
    // Only a widget application has a style.
    const auto standard = standardAlertImage(name);
    if (standard && qobject_cast<QApplication*>(QCoreApplication::instance()))
        return styleImage(*standard, devicePixelRatio);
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
