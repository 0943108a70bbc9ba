/*
 * Builds the stock-index futures list on top of the major-index list. It adds futures columns,
 * computes basis, amplitude and inner volume beside the inherited change fields, and keeps its own
 * cache of three index quotes for the basis. On appearance the cache is emptied and refilled by a
 * query through its own QueryQuotaDataModule. The query's answer replaces the cache, its pushes
 * only update the latest price of entries already there, and disappearance unsubscribes. Replies
 * are derived, sorted locally by rowOrder() and then applied, and a header click on a derived
 * column re-sorts the loaded rows without a request.
 */
#include "GUI_Layer/ViewController/公共组件/表格控制器/指数/GuZhiQiHuoTableViewController.h"

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/ViewController/公共组件/表格控制器/QVListCellRules.h"

#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Public/QVTools.h"
#include "Public/QueryQuotaDataModule.h"

#include <QtNumeric>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
namespace Ids = QuoteDataTypeIds;

constexpr quint32 PreviousSettlement = 66;
constexpr quint32 Settlement = 72;
constexpr quint32 OpenInterest = 65;
constexpr quint32 OpenInterestChange = 71;
// 2^63 as a double; wholeVolume accepts only magnitudes below it, so the cast to qint64 stays in
// range.
constexpr double Int64Bound = 9223372036854775808.0;

// Runs during static initialization and registers columns() under the class name; the result
// itself is never read.
[[maybe_unused]] const bool registeredLayout =
    QVQuoteListLayout::registerFor(u"GuZhiQiHuoTableViewController"_s, GuZhiQiHuoTableViewController::columns());

// The column id is stored as decimal text, with a default width of 72.
QVListTableModel::Column column(int id, const QString& title, int width = 72)
{
    return {QString::number(id), title, width, true};
}

// "%.0f" of the number through the units.
QString volumeText(std::optional<double> value)
{
    // A missing value shows as "--"; 1234.6 prints as "1235" before the units are applied.
    return value ? QVTools::withUnit(QString::asprintf("%.0f", *value)) : u"--"_s;
}

// A volume cut to a whole number; none when it does not fit in 64 bits.
std::optional<qint64> wholeVolume(const QuoteRecord& row, quint32 id)
{
    const std::optional<double> value = QVListCellRules::number(row, id);
    // The negated comparison also rejects NaN, since any comparison with NaN is false; the cast
    // then truncates toward zero, so 12.9 gives 12 and -12.9 gives -12.
    if (!value || !(std::abs(*value) < Int64Bound))
        return std::nullopt;
    return qint64(*value);
}
}

GuZhiQiHuoTableViewController::GuZhiQiHuoTableViewController(const QVTableServices& services, QObject* parent)
    : ZhongYaoZhiShuTableViewController(services, parent)
{
}

// Defined here because the std::unique_ptr member needs QueryQuotaDataModule to be a complete type
// where it is destroyed, and the header only forward-declares it.
GuZhiQiHuoTableViewController::~GuZhiQiHuoTableViewController() = default;

QVQuoteListLayout::Columns GuZhiQiHuoTableViewController::columns()
{
    // The row-number column "1" carries RestoreSortKey as its sort key, so a click on its header
    // reaches the restore branch of tableViewSortDescriptorsDidChange.
    QVListTableModel::Column restore{u"1"_s, u"序号"_s, 48, true, QString::number(RestoreSortKey)};
    return {restore,
            column(5, u"代码"_s),
            column(55, u"名称"_s, 96),
            column(10, u"最新"_s),
            column(199112, u"涨幅%"_s),
            column(264648, u"涨跌"_s),
            column(int(BasisId), u"基差"_s),
            column(13, u"总量"_s, 84),
            column(49, u"现手"_s),
            column(4065737, u"买价"_s),
            column(4131273, u"卖价"_s),
            column(25, u"买量"_s),
            column(31, u"卖量"_s),
            column(14, u"外盘"_s, 84),
            column(15, u"内盘"_s, 84),
            column(int(OpenInterest), u"持仓"_s, 84),
            column(int(OpenInterestChange), u"仓差"_s),
            column(19, u"金额"_s, 84),
            column(7, u"今开"_s),
            column(8, u"最高"_s),
            column(9, u"最低"_s),
            column(1247689, u"振幅%"_s),
            column(1771976, u"量比"_s),
            column(int(Settlement), u"结算"_s),
            column(int(PreviousSettlement), u"昨结"_s),
            column(6, u"昨收"_s)};
}

HuShenBaseTableViewController::Leaf GuZhiQiHuoTableViewController::indexLeaf() const
{
    // Data types are left empty; the inherited initObjects fills them from the registered layout
    // before applying the leaf.
    return {56158, u"GuZhiQiHuoStock"_s, 313, {}};
}

void GuZhiQiHuoTableViewController::initObjects()
{
    // The cache and the extra codes are reset around the base setup and the query module is
    // rebuilt, so a second initObjects starts from empty state and drops the earlier module.
    m_indexesForQiXianCha.clear();
    ZhongYaoZhiShuTableViewController::initObjects();
    m_queryQuotaDataModule = std::make_unique<QueryQuotaDataModule>(services().dataService, services().pool);
    m_queryQuotaDataModule->setDelegate(this);
    m_additionalStockCodes.clear();
}

void GuZhiQiHuoTableViewController::viewDidAppear()
{
    ZhongYaoZhiShuTableViewController::viewDidAppear();
    setSelectedRowDidChange(true);
    m_additionalStockCodes = {u"1B0905"_s, u"1B0016"_s, u"399300"_s};
    // Prices of an earlier appearance are stale until the new answer.
    m_indexesForQiXianCha.clear();
    // Skipped when initObjects has not yet created the module; the query asks only for the stock
    // key and latest price of the three codes.
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->queryDataItems({int(Ids::StockKey), int(Ids::LatestPrice)}, m_additionalStockCodes, true);
}

void GuZhiQiHuoTableViewController::viewDidDisappear()
{
    // Unsubscribes before the base class handles disappearance; the cached index quotes stay until
    // the next appearance clears them.
    if (m_queryQuotaDataModule)
        m_queryQuotaDataModule->disSubscribe();
    ZhongYaoZhiShuTableViewController::viewDidDisappear();
}

void GuZhiQiHuoTableViewController::receiveQuotaData(const QHash<QString, QuoteRecord>& records)
{
    // An empty answer leaves the cache as emptied at appearance; a non-empty one replaces it
    // whole, so codes missing from the answer get no basis.
    if (!records.isEmpty())
        m_indexesForQiXianCha = records;
}

void GuZhiQiHuoTableViewController::receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records)
{
    if (records.isEmpty())
        return;
    // Each of the three codes is looked up separately; codes absent from the push keep their
    // cached price.
    for (const QString& code : {u"399300"_s, u"1B0016"_s, u"1B0905"_s})
        updateIndexesForQiXianChaWith(records, code);
}

void GuZhiQiHuoTableViewController::updateIndexesForQiXianChaWith(const QHash<QString, QuoteRecord>& pushed, const QString& indexCode)
{
    const auto record = pushed.constFind(indexCode);
    const auto index = m_indexesForQiXianCha.find(indexCode);
    // A push for a code that the query answer did not contain is dropped rather than inserted, so
    // the cache only holds codes from an answer.
    if (indexCode.isEmpty() || record == pushed.constEnd() || index == m_indexesForQiXianCha.end())
        return;
    const std::optional<double> latest = QVListCellRules::number(*record, Ids::LatestPrice);
    // A missing, zero or negative pushed price keeps the previous cached price.
    if (latest && *latest > 0)
        index->set(Ids::LatestPrice, QuoteValue(*latest));
}

std::optional<double> GuZhiQiHuoTableViewController::getXianJiaOfIndexForQiXianCha(const QString& indexCode) const
{
    const auto index = m_indexesForQiXianCha.constFind(indexCode);
    // An empty code, as returned for "T" contracts, or a code not in the cache gives no value.
    if (indexCode.isEmpty() || index == m_indexesForQiXianCha.constEnd())
        return std::nullopt;
    return QVListCellRules::number(*index, Ids::LatestPrice);
}

bool GuZhiQiHuoTableViewController::codeHeaderIsEqualTo(const QString& prefix, const QString& code, int bits)
{
    // Example: prefix "IC", code "IC2409" and bits 2 compare "IC" with "IC" and match; a code
    // shorter than bits, or a negative bits, never matches.
    return bits >= 0 && code.size() >= bits && QStringView(code).left(bits) == prefix;
}

QString GuZhiQiHuoTableViewController::underlyingIndexOf(const QString& code)
{
    // The tests run in this order, so any code starting with "T" has no index; codes matching none
    // of the prefixes, including an empty code, fall back to "399300".
    if (codeHeaderIsEqualTo(u"T"_s, code, 1))
        return {};
    if (codeHeaderIsEqualTo(u"IH"_s, code, 2))
        return u"1B0016"_s;
    if (codeHeaderIsEqualTo(u"IC"_s, code, 2))
        return u"1B0905"_s;
    return u"399300"_s;
}

std::optional<double> GuZhiQiHuoTableViewController::getQiXianChaOfData(const QuoteRecord& row) const
{
    const std::optional<double> latest = QVListCellRules::number(row, Ids::LatestPrice);
    const QString key = stockKeyOf(row);
    // A zero latest price counts as missing, as does an empty stock key.
    if (!latest || *latest == 0 || key.isEmpty())
        return std::nullopt;
    const std::optional<double> index = getXianJiaOfIndexForQiXianCha(underlyingIndexOf(QVTools::getCodeString(key)));
    if (!index || *index == 0)
        return std::nullopt;
    // Example: a latest price of 3985.4 against a cached index price of 3970.0 gives a basis of
    // 15.4; the sign is kept for the "+" and the colour in the cells.
    return *latest - *index;
}

std::optional<double> GuZhiQiHuoTableViewController::getZhenFuOfData(const QuoteRecord& row) const
{
    const std::optional<double> high = QVListCellRules::number(row, Ids::High);
    const std::optional<double> low = QVListCellRules::number(row, Ids::Low);
    const std::optional<double> previous = QVListCellRules::number(row, Ids::PreviousClose);
    // Any zero among the three counts as missing, which also keeps the division defined.
    if (!high || !low || !previous || *high == 0 || *low == 0 || *previous == 0)
        return std::nullopt;
    // Example: high 4010, low 3950 and previous close 4000 give 60 / 4000 * 100 = 1.5.
    return (*high - *low) / *previous * 100;
}

std::optional<double> GuZhiQiHuoTableViewController::getNeiPanOfData(const QuoteRecord& row) const
{
    const std::optional<qint64> volume = wholeVolume(row, Ids::Volume);
    const std::optional<qint64> outer = wholeVolume(row, Ids::OuterVolume);
    if (!volume || !outer)
        return std::nullopt;
    qint64 difference = 0;
    // Both volumes have already been truncated to whole numbers, and an overflowing difference
    // yields no value. Example: 1000.9 and 400.2 give 1000 − 400 = 600.
    if (qSubOverflow(*volume, *outer, &difference))
        return std::nullopt;
    return double(difference);
}

QList<quint32> GuZhiQiHuoTableViewController::derivedFields() const
{
    // The basis comes first in the order a reply stores derived fields; none of these reads
    // another stored derived field, since change percentage recomputes the change itself.
    return {BasisId, quint32(ChangeId), quint32(ChangePercentId), quint32(Ids::AmplitudePercent), quint32(Ids::InnerVolume)};
}

std::optional<double> GuZhiQiHuoTableViewController::derivedField(const QuoteRecord& row, quint32 id) const
{
    switch (id) {
    case BasisId:
        return getQiXianChaOfData(row);
    case Ids::AmplitudePercent:
        return getZhenFuOfData(row);
    case Ids::InnerVolume:
        return getNeiPanOfData(row);
    default:
        // Change and change percentage come from the base class, measured against
        // changeReference(), which this class sets to 66, the same id as PreviousSettlement.
        return ZhongYaoZhiShuTableViewController::derivedField(row, id);
    }
}

QList<quint32> GuZhiQiHuoTableViewController::mergeDataTypes() const
{
    // The amplitude is computed twice: again once the high and low of the push are in.
    return {10, 4065737, 4131273, 25, 31, 49, 13, 65, 71, 19, 66, 72, 7, 6, 1247689, 8, 9, 14, 1771976,
            199112, 264648, 1247689, BasisId, 15};
}

void GuZhiQiHuoTableViewController::dealWithRequestData(const QList<QuoteRecord>& records, const QuoteRecord& extension)
{
    // Derived fields are stored first, and the rows are sorted locally before they are applied, so
    // every reply arrives in the list's chosen order.
    QList<QuoteRecord> rows = calculateItemsWithRequestData(records);
    rowOrder().sort(rows);
    applyRequestData(rows, extension);
}

void GuZhiQiHuoTableViewController::reorder()
{
    // Sort ids outside derivedFields() take the base path, which empties the page and requests
    // again.
    if (!isDerivedField(quint32(sortID()))) {
        ZhongYaoZhiShuTableViewController::reorder();
        return;
    }
    // Only the loaded rows are reordered, with no request; getOrderCodeList then runs before the
    // table reloads.
    sortVisiblePart();
    getOrderCodeList();
    reloadTable();
}

QString GuZhiQiHuoTableViewController::cellText(const QuoteRecord& record, int column, qint64 row) const
{
    const quint32 id = quint32(column);
    switch (column) {
    case 1:
    case int(Ids::StockKey):
    case int(Ids::StockName):
        return QVListCellRules::referenceText(record, column, row);
    case 6: case 7: case 8: case 9: case 10: case int(PreviousSettlement): case int(Settlement):
    case int(Ids::ListBidPrice): case int(Ids::ListAskPrice):
        return priceText(record, QVListCellRules::number(record, id), QVTools::Unsigned);
    case 13: case 14: case 25: case 31: case 49: case int(OpenInterest):
        return volumeText(QVListCellRules::number(record, id));
    case int(Ids::InnerVolume):
        // Inner volume is derived, so it is recomputed from the row before falling back to the
        // stored value.
        return volumeText(shownDerived(record, id));
    case int(Ids::Amount): {
        const std::optional<double> amount = QVListCellRules::number(record, id);
        return amount ? QVTools::withUnit(QString::asprintf("%.2f", *amount)) : u"--"_s;
    }
    case int(OpenInterestChange): {
        const std::optional<double> change = QVListCellRules::number(record, id);
        // Only a positive change gets a "+"; zero, negative and missing values get none, and a
        // missing one shows "--".
        return (change && *change > 0 ? u"+"_s : QString()) + volumeText(change);
    }
    case int(BasisId): {
        const std::optional<double> basis = shownDerived(record, id);
        // A positive basis carries a plus and one decimal, e.g. 15.44 shows "+15.4" and -3.06
        // shows "-3.1".
        return QVListCellRules::format(basis, basis && *basis > 0 ? "+%.1f" : "%.1f");
    }
    case int(ChangePercentId):
    case int(Ids::AmplitudePercent):
        return QVListCellRules::format(shownDerived(record, id), "%.2f");
    case int(ChangeId):
        return priceText(record, shownDerived(record, id), 2);
    case int(Ids::VolumeRatio):
        return QVListCellRules::format(QVListCellRules::number(record, id), "%.2f");
    default:
        return u"--"_s;
    }
}

QColor GuZhiQiHuoTableViewController::cellColor(const QuoteRecord& record, int column) const
{
    switch (column) {
    case 7: case 8: case 9: case 10: case int(Settlement): case int(Ids::ListBidPrice): case int(Ids::ListAskPrice):
        // Prices are judged against the previous settlement rather than the previous close used by
        // the base class; an absent value counts as 0 through colorNumber.
        return QVTools::getJudgedColorOfTargetValue(colorNumber(record, PreviousSettlement), colorNumber(record, quint32(column)));
    case int(Ids::OuterVolume):
    case int(Ids::BidVolume1):
        return QVTools::riseColor();
    case int(Ids::InnerVolume):
    case int(Ids::AskVolume1):
        return QVTools::fallColor();
    case int(ChangePercentId):
    case int(ChangeId):
        return changePercentColor(record);
    case int(BasisId): {
        // A basis shown as "--" keeps the neutral colour.
        const std::optional<double> basis = shownDerived(record, BasisId);
        return basis ? QVTools::getColorByJudgeNumberValue(*basis) : QVTools::neutralColor();
    }
    case int(Ids::StockName):
        // Only the name defers to the base class, for its self-stock colouring.
        return ZhongYaoZhiShuTableViewController::cellColor(record, column);
    default:
        return QVTools::neutralColor();
    }
}

Qt::Alignment GuZhiQiHuoTableViewController::columnAlignment(int columnIdentifier) const
{
    // Calls QVListTableDataSource directly, skipping the base class's left alignment of code and
    // name.
    return QVListTableDataSource::columnAlignment(columnIdentifier);
}
