#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

class ReceiveDispatchData;

// One subscribed stock of the push pool: its subscribers, the list each gave, the union of
// those lists and the last pushed record. Subscribers are told apart by identity and used as
// keys only; the pool takes them out before they are gone. Owned by the pool, GUI thread only.
class CodeEntity
{
public:
    CodeEntity(const QString& code, const QString& market, const QList<int>& dataTypes,
               ReceiveDispatchData* subscriber);

    const QString& code() const { return m_code; }
    const QString& market() const { return m_market; }
    QString stockKey() const { return m_market + m_code; }

    // The union of the subscribers' lists, in first-seen order.
    const QList<int>& subscribeDataTypes() const { return m_subscribeDataTypes; }
    // In registration order.
    const std::vector<ReceiveDispatchData*>& registeredModules() const { return m_registeredModules; }
    bool isRegistered(ReceiveDispatchData* subscriber) const;
    QList<int> dataTypesOf(ReceiveDispatchData* subscriber) const { return m_dataTypeForDelegate.value(subscriber); }

    const QuoteRecord& data() const { return m_data; }
    void setData(const QuoteRecord& record) { m_data = record; }
    void clearData() { m_data = {}; }

    bool dataTypeDidChanged() const { return m_dataTypeDidChanged; }
    void setDataTypeDidChanged(bool changed) { m_dataTypeDidChanged = changed; }

    // The subscriber's list replaces its earlier one and joins the union. True when the
    // subscriber was new to this entry.
    bool addDataType(const QList<int>& dataTypes, ReceiveDispatchData* subscriber);
    // Appends the members not yet in the union, whatever the length of the list.
    void addDataType(const QList<int>& dataTypes);
    // Forgets the subscriber and the types no other subscriber still asks for. True when it
    // was registered.
    bool deleteDataTypeWithDelegate(ReceiveDispatchData* subscriber);

private:
    bool addRegisteredModule(ReceiveDispatchData* subscriber);
    bool deleteRegisteredModule(ReceiveDispatchData* subscriber);
    void deleteDataTypeWithDataType(const QList<int>& dataTypes, ReceiveDispatchData* subscriber);
    bool isWantedByOthers(int dataType, ReceiveDispatchData* subscriber) const;

    QString m_code;
    QString m_market;
    QList<int> m_subscribeDataTypes;
    std::vector<ReceiveDispatchData*> m_registeredModules;
    QHash<ReceiveDispatchData*, QList<int>> m_dataTypeForDelegate;
    QuoteRecord m_data;
    bool m_dataTypeDidChanged = true;
};
