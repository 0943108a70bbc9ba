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

// The list rebuilt from the reply's items, each made by makeItem; left as it is for a reply that
// is no dictionary.
template <class Item, class MakeItem>
void rebuildFrom(const QVariant& reply, QList<Item>& list, MakeItem makeItem)
{
    const std::optional<QVariantList> items = itemsOf(reply);
    if (!items)
        return;
    list.clear();
    for (const QVariant& attributes : *items) {
        Item item = makeItem();
        item.setDataSource(attributes.toMap());
        list.append(item);
    }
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
    rebuildFrom(reply, m_brokerArray, [this] { return AddQsBrokerItemModel(m_itemCollaborators); });
}

void AddQsModel::setServerItemDataSource(const QVariant& reply)
{
    rebuildFrom(reply, m_serverArray, [] { return AddQsServerItemModel(); });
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
