#include "Trade/GUI_Layer/WindowController/AddQs/AddQsModel.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace {

// The attribute sets under "item" of a reply dictionary; none for any other reply.
std::optional<QVariantList> itemsOf(const QVariant& reply)
{
    if (reply.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return reply.toMap().value(QStringLiteral("item")).toList();
}

} // namespace

AddQsModel::AddQsModel()
    : AddQsModel(AddQsBrokerItemModel::Collaborators())
{
}

AddQsModel::AddQsModel(const AddQsBrokerItemModel::Collaborators& itemCollaborators)
    : m_itemCollaborators(itemCollaborators)
{
}

void AddQsModel::setBrokerItemDataSource(const QVariant& reply)
{
    const std::optional<QVariantList> items = itemsOf(reply);
    if (!items)
        return;
    m_brokerArray.clear();
    for (const QVariant& attributes : *items) {
        AddQsBrokerItemModel item(m_itemCollaborators);
        item.setDataSource(attributes.toMap());
        m_brokerArray.append(item);
    }
}

void AddQsModel::setServerItemDataSource(const QVariant& reply)
{
    const std::optional<QVariantList> items = itemsOf(reply);
    if (!items)
        return;
    m_serverArray.clear();
    for (const QVariant& attributes : *items) {
        AddQsServerItemModel item;
        item.setDataSource(attributes.toMap());
        m_serverArray.append(item);
    }
}

void AddQsModel::resetAllData()
{
    m_brokerArray.clear();
    m_serverArray.clear();
}

const AddQsBrokerItemModel* AddQsModel::getBrokerItemWithQsid(const QString& qsid, const QString& yybrid) const
{
    for (const AddQsBrokerItemModel& item : m_brokerArray) {
        if (item.qsid() == qsid && item.yybrid() == yybrid)
            return &item;
    }
    return nullptr;
}
