#include "RecordingSectorList.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"
#include "Platform/NotificationCenter.h"
#include "Public/AppNotifications.h"

void RecordingSectorList::choose(const QString& linkCode, const QString& name)
{
    QuoteRecord row;
    row.set(QuoteDataTypeIds::StockKey, QuoteValue(linkCode));
    if (!name.isEmpty())
        row.set(QuoteDataTypeIds::StockName, QuoteValue(name));
    if (!stockModel())
        setStockModel(std::make_unique<QVStockModel>());
    stockModel()->setMainStockTableViewDataArray({row});
    setBegin(0);
    postQuanBuHangYeDidChangedNotificationWithRow(0);
}

void RecordingSectorList::select(const QVariantList& record)
{
    notificationCenter()->post(AppNotification::theSelectRowDidChangedNotification, record);
}

QWidget* RecordingSectorList::loadView()
{
    return plainView(QStringLiteral("RecordingSectorList"));
}
