/*
 * Keeps the program's container factories by class name and builds a container when asked for one.
 */
#include "PageContainerRegistry.h"

PageContainerRegistry& PageContainerRegistry::shared()
{
    // This is built on first call, so registrars running before main find it constructed whatever
    // order the object files start in.
    static PageContainerRegistry registry;
    return registry;
}

void PageContainerRegistry::add(const QString& className, Factory factory)
{
    m_factories.insert(className, std::move(factory));
}

ViewController* PageContainerRegistry::create(const QString& className, QObject* parent,
                                              NotificationCenter* center) const
{
    const auto found = m_factories.constFind(className);
    return found == m_factories.cend() ? nullptr : (*found)(parent, center);
}
