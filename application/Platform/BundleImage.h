#pragma once

#include <QtGlobal>

class QPixmap;
class QString;

// Images bundled with the program (application/Resources/images), found by name with or
// without the ".png" ending, as the views name them ("network1" and "network1.png" alike).
// "NSInfo" and "NSCaution" are the style's information and warning icons, at the size of a
// message box's icon.
// GUI thread only.
class BundleImage
{
public:
    // For the screen's device pixel ratio.
    static QPixmap named(const QString& name);
    // Above ratio 1 the image's "@2x" rendering is taken where the bundle holds one. A name the
    // bundle does not hold gives a null pixmap and a warning that names the image.
    static QPixmap named(const QString& name, qreal devicePixelRatio);

    // Where the images are looked for (":/images" at start); tests point it at folders of
    // their own. Answers the folder it replaces.
    static QString setFolder(const QString& folder);
};
