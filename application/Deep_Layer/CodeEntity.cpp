/*
 * Keeps the subscription state of one stock. m_dataTypeForDelegate holds each subscriber's own
 * list, m_registeredModules holds the subscribers, and m_subscribeDataTypes holds the union of
 * their lists. Adding a list merges it into the union. Removing a subscriber drops only the types
 * that no remaining subscriber lists. Any change to the union sets m_dataTypeDidChanged, which
 * stays set until setDataTypeDidChanged clears it.
 */
#include "Deep_Layer/CodeEntity.h"

#include <algorithm>

CodeEntity::CodeEntity(const QString& code, const QString& market, const QList<int>& dataTypes,
                       ReceiveDispatchData* subscriber)
    : m_code(code), m_market(market)
{
    addDataType(dataTypes, subscriber);
    // This is set even when the list added nothing, so a new entry always reports a change.
    m_dataTypeDidChanged = true;
}

bool CodeEntity::isRegistered(ReceiveDispatchData* subscriber) const
{
    return std::find(m_registeredModules.begin(), m_registeredModules.end(), subscriber) != m_registeredModules.end();
}

bool CodeEntity::addDataType(const QList<int>& dataTypes, ReceiveDispatchData* subscriber)
{
    if (!subscriber)
        return false;
    // insert replaces the earlier list, so a second call swaps this subscriber's list. Types that
    // were only in the old list still stay in the union.
    m_dataTypeForDelegate.insert(subscriber, dataTypes);
    const bool added = addRegisteredModule(subscriber);
    addDataType(dataTypes);
    return added;
}

void CodeEntity::addDataType(const QList<int>& dataTypes)
{
    for (int dataType : dataTypes) {
        if (!m_subscribeDataTypes.contains(dataType)) {
            m_subscribeDataTypes.append(dataType);
            m_dataTypeDidChanged = true;
        }
    }
}

bool CodeEntity::deleteDataTypeWithDelegate(ReceiveDispatchData* subscriber)
{
    if (!subscriber)
        return false;
    const bool removed = deleteRegisteredModule(subscriber);
    // The list is read before the next line erases it from the hash.
    deleteDataTypeWithDataType(m_dataTypeForDelegate.value(subscriber), subscriber);
    m_dataTypeForDelegate.remove(subscriber);
    return removed;
}

bool CodeEntity::addRegisteredModule(ReceiveDispatchData* subscriber)
{
    if (isRegistered(subscriber))
        return false;
    m_registeredModules.push_back(subscriber);
    return true;
}

bool CodeEntity::deleteRegisteredModule(ReceiveDispatchData* subscriber)
{
    return std::erase(m_registeredModules, subscriber) > 0;
}

void CodeEntity::deleteDataTypeWithDataType(const QList<int>& dataTypes, ReceiveDispatchData* subscriber)
{
    for (int dataType : dataTypes) {
        // Example: A lists {1,2} and B lists {2}. Removing A drops 1 but keeps 2, because B still
        // lists it.
        if (isWantedByOthers(dataType, subscriber))
            continue;
        if (m_subscribeDataTypes.removeAll(dataType) > 0)
            m_dataTypeDidChanged = true;
    }
}

bool CodeEntity::isWantedByOthers(int dataType, ReceiveDispatchData* subscriber) const
{
    // Only registered subscribers count. A hash entry left for an unregistered one is ignored.
    return std::any_of(m_registeredModules.begin(), m_registeredModules.end(), [&](ReceiveDispatchData* other) {
        return other != subscriber && m_dataTypeForDelegate.value(other).contains(dataType);
    });
}
