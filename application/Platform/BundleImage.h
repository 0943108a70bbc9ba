#pragma once

class QPixmap;
class QString;

// Images bundled with the program (application/Resources/images), found by name with or
// without the ".png" ending, as the views name them ("network1" and "network1.png" alike).
class BundleImage
{
public:
    // A null pixmap for a name the bundle does not hold.
    static QPixmap named(const QString& name);
};
