#include "EndpointsWith.h"

#include "Platform/PropertyList.h"

#include <QTemporaryDir>

// The file is read while it is loaded: it need not outlive the call.
Endpoints endpointsWith(const QVariantMap& overrides)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("endpoints.plist"));
    PropertyList::write(overrides, path);
    return Endpoints::load(path);
}
