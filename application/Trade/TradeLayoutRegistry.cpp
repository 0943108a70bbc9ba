/*
 * Maps layout names to widget factories; build calls the named one, or returns null for an unknown
 * name.
 */
#include "Trade/TradeLayoutRegistry.h"

TradeLayoutRegistry& TradeLayoutRegistry::sharedInstance()
{
    static auto* const registry = new TradeLayoutRegistry;
    return *registry;
}

void TradeLayoutRegistry::registerLayout(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

QWidget* TradeLayoutRegistry::build(const QString& name) const
{
    // An unknown name yields an empty Factory, which tests false.
    const Factory factory = m_factories.value(name);
    return factory ? factory() : nullptr;
}

QStringList TradeLayoutRegistry::names() const
{
    QStringList names = m_factories.keys();
    names.sort();
    return names;
}
