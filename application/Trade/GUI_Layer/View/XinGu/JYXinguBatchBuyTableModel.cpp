/*
 * Exposes the data source as a four-column table: a name with a tick box, the code, the maximum
 * and the editable amount. Rows follow the source's code list, and each cell looks up its value by
 * the row's code. Ticks and amounts written through setData go back to the source, the amount
 * after amountByRule. The model holds only a reference, so the source must outlive it, and changes
 * made elsewhere must go through reload.
 */
#include "Trade/GUI_Layer/View/XinGu/JYXinguBatchBuyTableModel.h"

#include "Trade/GUI_Layer/Base/JYThemesManage.h"
#include "Trade/GUI_Layer/View/XinGu/JYShenGouTableDataSource.h"
#include "Trade/tools.h"

using namespace Qt::StringLiterals;

// headerData indexes Captions by the same section numbers, so the two lists must keep the same
// order and length.
const QStringList JYXinguBatchBuyTableModel::Identifiers = {u"2103"_s, u"2102"_s, u"3016"_s, u"3697"_s};

namespace {

const QStringList Captions = {u"新股名称"_s, u"申购代码"_s, u"申购上限"_s, u"申购数量"_s};

} // namespace

JYXinguBatchBuyTableModel::JYXinguBatchBuyTableModel(JYShenGouTableDataSource& source, QObject* parent)
    : QAbstractTableModel(parent)
    , m_source(source)
{
}

int JYXinguBatchBuyTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_source.stockCodeAry().size());
}

int JYXinguBatchBuyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString JYXinguBatchBuyTableModel::codeAt(int row) const
{
    // An out-of-range row gives an empty code, which setData treats as no row and the map lookups
    // treat as a missing value.
    return row >= 0 && row < m_source.stockCodeAry().size() ? m_source.stockCodeAry()[row] : QString();
}

QString JYXinguBatchBuyTableModel::displayText(int row, int column) const
{
    const QString code = codeAt(row);
    const auto shown = [](const QString& text) {
        // Missing and empty texts are shown as "- -"; the code column is shown as it is.
        return tools::isNilOrEmpty(text) ? JYShenGouTableDataSource::NoValue : text;
    };
    switch (column) {
    case NameColumn:
        return shown(m_source.stockNameDic().value(code));
    case CodeColumn:
        return code;
    case MaximumColumn:
        return shown(m_source.maxAmountDic().value(code));
    case AmountColumn:
        return shown(m_source.amountDic().value(code));
    default:
        return QString();
    }
}

QVariant JYXinguBatchBuyTableModel::data(const QModelIndex& index, int role) const
{
    // Checked against the current code count, so a view that still holds a row past a shrunk list
    // gets nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const JYThemesManage& skin = JYThemesManage::shareInstance();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole:
        // The field starts empty, with its placeholder, rather than with "- -".
        if (index.column() == AmountColumn)
            return m_source.amountDic().value(codeAt(index.row()));
        return displayText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == NameColumn)
            return m_source.isTicked(codeAt(index.row())) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole:
        if (index.column() == NameColumn)
            return skin.jyXGBatchBuyView_TebleCell_CodeName_TextColor();
        if (index.column() == AmountColumn)
            return skin.jyXGBatchBuyView_TebleCell_SGSL_TextColor();
        return skin.laber_TextColor();
    case Qt::BackgroundRole:
        if (index.column() == AmountColumn)
            return skin.textField_BgColor();
        return {};
    default:
        return {};
    }
}

QVariant JYXinguBatchBuyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return Captions[section];
    if (role == Qt::ForegroundRole)
        return JYThemesManage::shareInstance().laber_TextColor();
    return {};
}

Qt::ItemFlags JYXinguBatchBuyTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsUserCheckable;
    if (index.column() == AmountColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool JYXinguBatchBuyTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const QString code = codeAt(index.row());
    // The code is read before the validity check; for an invalid index, whose row is -1, codeAt
    // already gives an empty code.
    if (!index.isValid() || code.isEmpty())
        return false;
    if (index.column() == NameColumn && role == Qt::CheckStateRole) {
        // Any value other than Qt::Checked, a partial check included, unticks the code.
        m_source.setTicked(code, value.toInt() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        // ticksChanged comes after the source is updated, so listeners read the new ticks.
        emit ticksChanged();
        return true;
    }
    if (index.column() == AmountColumn && role == Qt::EditRole) {
        // The typed text is stored after the rule is applied. "1234" for a lot of 500 under a
        // maximum of 1500 is stored and shown as "1000", and only this cell is reported as
        // changed.
        m_source.amountDic().insert(code, m_source.amountByRule(value.toString(), index.row()));
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    return false;
}

void JYXinguBatchBuyTableModel::reload(const std::function<void()>& change)
{
    // The reset wraps the change so that views drop their indexes before the source's lists move.
    // With a null change it still resets, which only redraws from the source.
    beginResetModel();
    if (change)
        change();
    endResetModel();
}
