#include "GUI_Layer/ViewController/ThumbnailTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableLayoutRegistry.h"
#include "GUI_Layer/ViewController/ThumbnailRowDelegate.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/AppNotifications.h"
#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"
#include "Public/SelfStockStore.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QStringList ThumbnailTableViewController::AdditionalStockCodes{u"1B0905"_s, u"1B0016"_s, u"399300"_s};

namespace {
namespace Ids = QuoteDataTypeIds;

QWidget* buildLayout(QVBaseTableViewController& controller)
{
    auto* root = new QWidget;
    auto* label = new QLabel(root);
    label->setObjectName(u"sortItemTF"_s);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setContentsMargins(6, 0, 6, 0);
    auto* table = new QVBaseTableView(root);
    table->setModel(new QVListTableModel({{u"1"_s, QString(), 240, false}}, table));
    table->horizontalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addWidget(table);
    controller.setMyTable(table);
    return root;
}

const bool Registered = [] {
    QVTableLayoutRegistry::sharedInstance().registerLayout(u"ThumbnailTableViewController"_s, buildLayout);
    return true;
}();
}

ThumbnailTableViewController::ThumbnailTableViewController(const QVTableServices& services, QObject* parent)
    : QVSelfListController(services, parent)
{
    Q_UNUSED(Registered);
}

ThumbnailTableViewController::~ThumbnailTableViewController() = default;

void ThumbnailTableViewController::viewDidLoad()
{
    QVSelfListController::viewDidLoad();
    m_queryQuotaDataModule = std::make_unique<QueryQuotaDataModule>(services().dataService, services().pool);
    m_queryQuotaDataModule->setDelegate(this);
    if (QVBaseTableView* table = baseTable()) {
        auto* rows = new ThumbnailRowDelegate([this](qint64 row) { return rowCell(row); }, table);
        rows->setGradient(Gradient(QColor(212, 229, 250), QColor(212, 229, 250)));
        table->setItemDelegate(rows);
    }
}

void ThumbnailTableViewController::viewDidAppear()
{
    QVSelfListController::viewDidAppear();
    queryReferenceIndexes();
}

void ThumbnailTableViewController::viewDidDisappear()
{
    QVSelfListController::viewDidDisappear();
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->disSubscribe();
}

void ThumbnailTableViewController::refreshAllModules()
{
    fireRequestTimer();
}

void ThumbnailTableViewController::requestForMyTable()
{
    if (m_requestType == 0)
        return;
    QVSelfListController::requestForMyTable();
}

void ThumbnailTableViewController::queryReferenceIndexes()
{
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->queryDataItems({int(Ids::StockKey), int(Ids::LatestPrice)}, AdditionalStockCodes, true);
}

void ThumbnailTableViewController::receiveQuotaData(const QHash<QString, QuoteRecord>& records)
{
    if (!records.isEmpty())
        m_indexesForQiXianCha = records;
}

void ThumbnailTableViewController::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records)
{
    if (records.isEmpty())
        return;
    for (const QString& code : {u"399300"_s, u"1B0016"_s, u"1B0905"_s})
        updateIndexesForQiXianChaWith(records, code);
}

void ThumbnailTableViewController::updateIndexesForQiXianChaWith(const QHash<QString, QuoteRecord>& pushed, const QString& indexCode)
{
    if (!pushed.contains(indexCode) || !m_indexesForQiXianCha.contains(indexCode))
        return;
    const std::optional<double> price = QVListCellRules::number(pushed.value(indexCode), Ids::LatestPrice);
    if (price && *price > 0)
        m_indexesForQiXianCha[indexCode].set(Ids::LatestPrice, QuoteValue(*price));
}

ThumbnailRowCell ThumbnailTableViewController::rowCell(qint64 row)
{
    if (!pageRow(row))
        return {};
    QList<QuoteRecord> records = page();
    QuoteRecord& record = records[row - qint64(begin())];
    const qint64 id = getSortID(sortID());
    const QString key = stockKeyOf(record);
    const QString market = QVTools::getMarketString(key);
    const std::optional<double> reference
        = QVListCellRules::number(record, isGuZhiQiHuoData(market) ? Ids::PreviousSettlement : Ids::PreviousClose);
    if (dataItemNeedsCalculate(id)) {
        // The record keeps the computed value, so sorts and merges see it too.
        if (const std::optional<double> computed = getSortItemDataWithSortID(id, record)) {
            record.set(quint32(id), QuoteValue(*computed));
            stockModel()->setMainStockTableViewDataArray(records);
        }
    }
    const QuoteValue* price = record.get(Ids::LatestPrice);
    const QuoteValue* value = record.get(quint32(id));
    const int precision = QVTools::getPrecisionTypeWithMarket(market);
    const double unit = QVTools::getVolumeUintWithMarket(market);
    const QuoteValue* name = record.get(Ids::StockName);

    ThumbnailRowCell cell;
    cell.stockName = QVTools::loadStringForCell(name ? name->toText() : QString());
    cell.stockNameColor = selfStocks()->isSelfStock(key) ? QVListCellRules::selfStockNameColor() : QVTools::neutralColor();
    cell.stockCode = QVTools::loadStringForCell(QVTools::getCodeString(key));
    cell.stockCodeColor = QVTools::neutralColor();
    cell.currentPrice = formatSortItem(price, Ids::LatestPrice, precision, unit);
    cell.currentPriceColor = getSortItemColor(Ids::LatestPrice, price, reference);
    cell.priceChange = value && value->isNumber() ? QVTools::loadStringForCell(formatSortItem(value, id, precision, unit)) : QString();
    cell.priceChangeColor = getSortItemColor(id, value, reference);
    return cell;
}

QList<QVariantMap> ThumbnailTableViewController::storeEntries() const
{
    return selfStocks()->getSelfStockWithMarket();
}

QList<int> ThumbnailTableViewController::fieldList() const
{
    return {5, 55, 10, 6, 66};
}

QString ThumbnailTableViewController::updateNotificationName() const
{
    return AppNotification::MySelfStocksUpdatedNotification;
}

QString ThumbnailTableViewController::selectionNotificationName() const
{
    return QString();
}
