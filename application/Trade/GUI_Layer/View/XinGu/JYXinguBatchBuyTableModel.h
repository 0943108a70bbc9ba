#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class JYShenGouTableDataSource;

// The batch subscription table over the view's list of new shares: tick box and name ("2103"),
// code ("2102"), maximum ("3016") and the editable amount ("3697"), one row per listed code.
// Ticking changes the list's ticks; an edited amount goes through the amount rule. Redrawing
// (reload) reads the list again and changes nothing in it. GUI thread only.
class JYXinguBatchBuyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, CodeColumn, MaximumColumn, AmountColumn, ColumnCount };
    static const QStringList Identifiers;

    explicit JYXinguBatchBuyTableModel(JYShenGouTableDataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Every row drawn again from the list, after the change to it, when one is given.
    void reload(const std::function<void()>& change = {});

signals:
    // The user ticked or un-ticked a row.
    void ticksChanged();

private:
    QString codeAt(int row) const;
    QString displayText(int row, int column) const;

    JYShenGouTableDataSource& m_source;
};
