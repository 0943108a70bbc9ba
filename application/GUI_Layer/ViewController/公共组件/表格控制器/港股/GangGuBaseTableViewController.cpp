/*
 * Drives the Hong Kong lists. A BlockPage reply is stored and its codes are copied once. A strict
 * chain of codes queries follows: net profit, then net assets per share, then total shares, each
 * merged into the stored rows. The page is applied at the second step. A reload counter discards
 * replies from a chain that a newer request has replaced. Pushes add the market-value rule on
 * merge.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/港股/GangGuBaseTableViewController.h"

#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/行情列表数据请求模块/QVTableRequestModule.h"
#include "GUI_Layer/ViewController/模型/QVStockModel.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;
using Cells = QVListCellRules;
using Layout = QVQuoteListLayout;
}

QList<int> GangGuBaseTableViewController::gangGuDataTypes()
{
    // 625490 is asked for and subscribed, never shown.
    return {5, 55, 199112, 10, 264648, 13, 19, 6, 7, 8, 9, 2034120, 1149395, 625490, 3541450};
}

QVQuoteListLayout::Columns GangGuBaseTableViewController::gangGuColumns()
{
    // NetProfitId and NetAssetsPerShareId are not in gangGuDataTypes(); their cells fill only from
    // the follow-up chain.
    return {Layout::column(1, u"序号"_s, 48),       Layout::column(5, u"代码"_s),
            Layout::column(55, u"名称"_s, 96),      Layout::column(199112, u"涨幅%"_s),
            Layout::column(10, u"最新"_s),          Layout::column(264648, u"涨跌"_s),
            Layout::column(13, u"成交量"_s, 84),    Layout::column(19, u"成交额"_s, 84),
            Layout::column(6, u"昨收"_s),           Layout::column(7, u"今开"_s),
            Layout::column(8, u"最高"_s),           Layout::column(9, u"最低"_s),
            Layout::column(2034120, u"市盈(动)"_s), Layout::column(1149395, u"市净率"_s),
            Layout::column(3541450, u"总市值"_s, 90), Layout::column(NetProfitId, u"净利润"_s, 84),
            Layout::column(NetAssetsPerShareId, u"每股净资产"_s, 84)};
}

void GangGuBaseTableViewController::requestForMyTable()
{
    // Bumped before the base request, so every reply still in flight from the previous chain
    // carries an older number and is dropped in dealWithFollowUp.
    ++m_reload;
    HuShenBaseTableViewController::requestForMyTable();
}

quint64 GangGuBaseTableViewController::requestType() const
{
    return QVTableRequestModule::BlockPage;
}

// The page is kept but not shown until its 1005 step.
void GangGuBaseTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    stockModel()->setMainStockTableViewDataArray(records);
    setAllCodesNum(totalRows(extension));
    // The extension is kept for the deferred apply at the 1005 step. The codes are copied once, so
    // all three follow-ups ask for the same stocks even if the model changes in between.
    m_pageExtension = extension;
    m_codesAndMarket.clear();
    for (const QVariantMap& pair : QVTools::getCodesAndMarketArray(records))
        m_codesAndMarket.append(pair);
    requestFollowUp(NetProfitId);
}

void GangGuBaseTableViewController::requestFollowUp(int dataType)
{
    // Without a module the chain does not start.
    if (!tableRequestModule())
        return;
    QPointer<GangGuBaseTableViewController> self(this);
    // The reload number is captured now; e.g. a chain started at 3 whose reply lands after a
    // reload to 4 is ignored.
    const quint64 reload = m_reload;
    const QVariantMap params{{u"datatype"_s, QVariant::fromValue(QList<int>{dataType})},
                             {u"StockCodesAndMarket"_s, m_codesAndMarket}};
    tableRequestModule()->request(QVTableRequestModule::CodesData, params,
                                  [self, reload, dataType](const QList<QuoteRecord>& records, const QuoteRecord&) {
                                      if (self)
                                          self->dealWithFollowUp(reload, dataType, records);
                                  });
}

void GangGuBaseTableViewController::dealWithFollowUp(quint64 reload, int dataType, const QList<QuoteRecord>& records)
{
    if (reload != m_reload)
        return;
    mergeMainStockArrayWithArray(records, dataType);
    // 619 leads to 1005; 1005 shows the page and asks for 402; the 402 reply only merges, which
    // ends the chain.
    switch (dataType) {
    case NetProfitId:
        requestFollowUp(NetAssetsPerShareId);
        break;
    case NetAssetsPerShareId:
        applyRequestData(page(), m_pageExtension);
        requestFollowUp(TotalSharesId);
        break;
    default:
        break;
    }
}

QList<quint32> GangGuBaseTableViewController::mergeDataTypes() const
{
    return {10, 13, 19, 6, 7, 8, 9, 2034120, 1149395};
}

QuoteRecord GangGuBaseTableViewController::updateData(const QuoteRecord& row, const QuoteRecord& pushed) const
{
    // The base merge runs first, then the market-value rule is applied to the merged row, using
    // the pushed record.
    QuoteRecord merged = HuShenBaseTableViewController::updateData(row, pushed);
    applyMarketValueRule(merged, pushed);
    return merged;
}

QString GangGuBaseTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    const std::optional<double> value = Cells::number(record, quint32(column));
    switch (column) {
    case 1: case 5: case 55:
        return Cells::referenceText(record, column, row);
    case 6: case 7: case 8: case 9: case 10: case ChangeId:
        return Cells::format(value, "%.3f");
    case 2034120: case 1149395:
        return Cells::format(value, "%.2f");
    case ChangePercentId:
        return Cells::signedPercent(value);
    case NetAssetsPerShareId:
        return Cells::twoDecimalsZeroBand(value);
    case 13: case 19: case NetProfitId: case 3541450:
        return Cells::withUnit(value);
    default:
        return {};
    }
}

QColor GangGuBaseTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case 10: case ChangeId: case ChangePercentId:
        // Latest price, change and change % all take the colour of the change's sign, not their
        // own.
        return Cells::signColor(Cells::number(record, quint32(ChangeId)));
    case 7: case 8: case 9:
        // Open, high and low are coloured by comparison with the previous close.
        return Cells::judgedColor(Cells::number(record, quint32(column)), Cells::number(record, Ids::PreviousClose));
    case 55:
        return QVQuoteListController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}
