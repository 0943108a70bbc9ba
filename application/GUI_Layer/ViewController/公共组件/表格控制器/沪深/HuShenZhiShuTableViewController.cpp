/*
 * Registers the index columns at static initialization. viewDidLoad applies the index leaf and
 * sets a right-view block that posts each selection record the base hands it as
 * theSelectRowDidChangedNotification.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/沪深/HuShenZhiShuTableViewController.h"

#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

namespace {
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(QStringLiteral("HuShenZhiShuTableViewController"), HuShenBaseTableViewController::indexColumns());
}

void HuShenZhiShuTableViewController::viewDidLoad()
{
    HuShenBaseTableViewController::viewDidLoad();
    applyLeaf({210, QStringLiteral("HuShenZhiShuStock"), 311, indexDataTypes()});
    setRefreshRightViewBlock([this](const QVariantList& record) {
        notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, record);
    });
}
