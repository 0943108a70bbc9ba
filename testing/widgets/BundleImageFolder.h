#pragma once

#include <QString>

// Points the bundled images at another folder while it lives; an empty folder makes every
// image missing.
class BundleImageFolder
{
public:
    explicit BundleImageFolder(const QString& folder);
    ~BundleImageFolder();
    BundleImageFolder(const BundleImageFolder&) = delete;
    BundleImageFolder& operator=(const BundleImageFolder&) = delete;

private:
    QString m_previous;
};
