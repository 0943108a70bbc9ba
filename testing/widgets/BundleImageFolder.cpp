#include "BundleImageFolder.h"

#include "Platform/BundleImage.h"

BundleImageFolder::BundleImageFolder(const QString& folder)
    : m_previous(BundleImage::setFolder(folder))
{
}

BundleImageFolder::~BundleImageFolder()
{
    BundleImage::setFolder(m_previous);
}
