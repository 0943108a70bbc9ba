/*
 * Holds one process-wide map from list class name to layout builder; registering a name again
 * replaces its builder.
 */
#include "QVTableLayoutRegistry.h"

QVTableLayoutRegistry& QVTableLayoutRegistry::sharedInstance()
{
    static QVTableLayoutRegistry* const registry = new QVTableLayoutRegistry;
    return *registry;
}

void QVTableLayoutRegistry::registerLayout(const QString& className, Layout layout)
{
    m_layouts.insert(className, std::move(layout));
}
