#include "Platform/BundleImage.h"

#include <QPixmap>
#include <QString>

QPixmap BundleImage::named(const QString& name)
{
    QString file = name;
    if (!file.endsWith(QLatin1String(".png")))
        file += QLatin1String(".png");
    return QPixmap(QStringLiteral(":/images/") + file);
}
