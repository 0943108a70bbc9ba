/*
 * Turns a reply table into stored display texts and one colour per row. reload rebuilds them
 * inside a model reset, so attached views read everything again. cellText, dateTimeText and
 * rowColor are the per-cell and per-row readers reload uses. data then serves text, colour and
 * centred alignment from what was stored, and headerData serves the column captions.
 */
#include "Trade/GUI_Layer/View/QueryTemplate/TradeQueryTableModel.h"

#include "Trade/CTradeDataTableNew.h"
#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeReqType.h"
#include "Trade/tools.h"

#include <QRegularExpression>

#include <numeric>

using namespace Qt::StringLiterals;

namespace {

using TradeReqType::Holdings;
using TradeReqType::TodayDeals;
using TradeReqType::TodayOrders;
constexpr qint64 OrderOrDealList = 1544;

// Digits of the widths joined by the separator ("20240520" in 4, 2 and 2 with "-" gives
// "2024-05-20"); any other text as it came.
QString punctuated(const QString& text, std::initializer_list<int> widths, QChar separator)
{
    static const QRegularExpression digits(u"^[0-9]+$"_s);
    // The width sum guards the split: "2024520" (7 digits) against 4+2+2 comes back unchanged, as
    // does "2024/05/20".
    if (text.size() != std::accumulate(widths.begin(), widths.end(), 0) || !digits.match(text).hasMatch())
        return text;
    QStringList pieces;
    qsizetype at = 0;
    for (const int width : widths) {
        pieces.append(text.mid(at, width));
        at += width;
    }
    return pieces.join(separator);
}

} // namespace

TradeQueryTableModel::TradeQueryTableModel(const QList<TradeQueryLayout::Column>& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
}

void TradeQueryTableModel::reload(const CTradeDataTableNew& table, qint64 queryType, const QString& dayOfQuery)
{
    beginResetModel();
    m_texts.clear();
    m_colors.clear();
    // Texts and colour are appended once per row to parallel lists of equal length, which data
    // relies on when it checks m_texts and then indexes m_colors.
    for (int row = 0; row < table.GetRowCount(); ++row) {
        QStringList texts;
        for (const TradeQueryLayout::Column& column : m_columns)
            texts.append(column.dated ? dateTimeText(table, row, dayOfQuery) : cellText(table, row, column.identifier));
        m_texts.append(texts);
        m_colors.append(rowColor(table, row, queryType));
    }
    endResetModel();
}

int TradeQueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_texts.size());
}

int TradeQueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TradeQueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_texts[index.row()].value(index.column());
    case Qt::ForegroundRole:
        return m_colors[index.row()];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant TradeQueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class, which shows section + 1, so rows are
    // numbered from 1.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].caption;
}

QString TradeQueryTableModel::cellText(const CTradeDataTableNew& table, int row, const QString& identifier)
{
    QString text = u"--"_s;
    // Ids are tried left to right and the first non-empty value wins: for "2102|2103", a row
    // holding both shows only the 2102 value.
    for (const QString& id : identifier.split(u'|')) {
        const QString value = table.GetValueByWtId(row, id.toLong());
        if (!value.isEmpty()) {
            text = value;
            break;
        }
    }
    // Applies only when the whole identifier is "2147"; inside a combined id, NULL would show as
    // it came.
    if (identifier == u"2147"_s && (text == u"NULL"_s || text == u"NUL"_s))
        return u"0.000"_s;
    return text;
}

QString TradeQueryTableModel::dateTimeText(const CTradeDataTableNew& table, int row, const QString& dayOfQuery)
{
    QString date = table.GetValueByWtId(row, TradeColumnId::RowDate).trimmed();
    // A row whose date reads as nil or empty takes the query's day, which may itself be empty.
    if (tools::isNilOrEmpty(date))
        date = dayOfQuery;
    const QString time = table.GetValueByWtId(row, TradeColumnId::RowTime).trimmed();
    QStringList shown;
    if (!tools::isNilOrEmpty(date))
        shown.append(punctuated(date, {4, 2, 2}, u'-'));
    if (!tools::isNilOrEmpty(time))
        shown.append(punctuated(time, {2, 2, 2}, u':'));
    // Date "20240520" with time "91500" gives "2024-05-20 91500": the five-digit time fails the
    // width check and stays as it came.
    return shown.isEmpty() ? u"--"_s : shown.join(u' ');
}

QColor TradeQueryTableModel::rowColor(const CTradeDataTableNew& table, int row, qint64 queryType)
{
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    if (queryType == TodayDeals || queryType == TodayOrders || queryType == OrderOrDealList) {
        const QString side = table.GetValueByWtId(row, TradeColumnId::SideText);
        // The side is matched as a substring, and the buy character is checked first, so a side
        // text holding both characters is coloured as a buy.
        if (side.contains(u"买"_s))
            return skin.jyQueryTemplate_Table_Red_TextColor();
        if (side.contains(u"卖"_s))
            return skin.jyQueryTemplate_Table_Blue_TextColor();
    } else if (queryType == Holdings) {
        const double profit = table.GetValueByWtId(row, TradeColumnId::FloatingProfit).toDouble();
        if (!tools::isZero(profit))
            return profit > 0 ? skin.jyQueryTemplate_Table_Red_TextColor() : skin.jyQueryTemplate_Table_Blue_TextColor();
    }
    return skin.laber_TextColor();
}
