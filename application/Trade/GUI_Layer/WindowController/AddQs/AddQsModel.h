#pragma once

#include "Trade/GUI_Layer/WindowController/AddQs/AddQsBrokerItemModel.h"
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsServerItemModel.h"

#include <QList>
#include <QVariant>

// The broker service's replies as add-broker models: the broker items of the last user broker
// list and the server items of the last broker detail, each list in reply order and rebuilt
// from scratch by every reply given to it (from the entries under "item").
//
// Contract: GUI thread; the broker items take the collaborators given here.
class AddQsModel
{
public:
    AddQsModel();
    explicit AddQsModel(const AddQsBrokerItemModel::Collaborators& itemCollaborators);

    // A reply that is not a dictionary changes nothing; one without "item" empties the list.
    void setBrokerItemDataSource(const QVariant& reply);
    void setServerItemDataSource(const QVariant& reply);
    void resetAllData();
    // The first broker item with both ids; null when there is none.
    const AddQsBrokerItemModel* getBrokerItemWithQsid(const QString& qsid, const QString& yybrid) const;

    const QList<AddQsBrokerItemModel>& brokerArray() const { return m_brokerArray; }
    const QList<AddQsServerItemModel>& serverArray() const { return m_serverArray; }

private:
    AddQsBrokerItemModel::Collaborators m_itemCollaborators;
    QList<AddQsBrokerItemModel> m_brokerArray;
    QList<AddQsServerItemModel> m_serverArray;
};
