#pragma once

#include "PageContainerRegistry.h"

// Registers a container with the program's registry when the program starts:
//   static const PageContainerRegistrar registrar{"AGuPageContainerController", factory};
// The object files are linked whole, so a registrar runs even though nothing names it.
class PageContainerRegistrar
{
public:
    PageContainerRegistrar(const char* className, PageContainerRegistry::Factory factory)
    {
        PageContainerRegistry::shared().add(QString::fromLatin1(className), std::move(factory));
    }
};
