#pragma once

#include "NewsItem.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// The rows of one news list, newest first: the rows are kept in the order received and row r
// shows the element count - 1 - r. Column 0 holds the list's label, column 1 the title and
// column 2 the row's time text, which the owner formats.
//
// Contract: GUI thread only.
class RelativeNewsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { LabelColumn = 0, TitleColumn = 1, TimeColumn = 2, ColumnCount = 3 };

    using TimeText = std::function<QString(const QString& time)>;

    explicit RelativeNewsTableModel(QObject* parent = nullptr);

    const QList<NewsItem>& items() const { return m_items; }
    void setItems(const QList<NewsItem>& items);
    // The element a row shows; null for a row outside the list.
    const NewsItem* itemAtRow(int row) const;

    const QString& label() const { return m_label; }
    void setLabel(const QString& label);
    void setTimeText(TimeText timeText);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QString displayText(const NewsItem& item, int column) const;

    QList<NewsItem> m_items;
    QString m_label;
    TimeText m_timeText;
};
