#pragma once

#include <QString>
#include <QStringList>

// What an alert or sheet shows. The first button is the default one (Return); the
// last one answers Escape. Without buttons a single "OK" button is shown. An image name
// (a bundled image) replaces the style's icon.
struct AlertRequest
{
    enum class Style { Informational, Warning, Critical };

    QString messageText;
    QString informativeText;
    QStringList buttons;
    Style style = Style::Warning;
    QString imageName{};
};
