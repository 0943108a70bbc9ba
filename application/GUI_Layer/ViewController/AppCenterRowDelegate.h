#pragma once

#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"

#include <QVariantMap>

class QStandardItem;

// One row of the app centre, standing in for its cell: the entry's icon, its name and under it
// its description in grey, over a bottom rule in the grid colour; a selected row is filled with
// the list's gradient.
class AppCenterRowDelegate : public QVTableRowView_Highlight
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::DisplayRole, BriefIntroRole = Qt::UserRole + 1, ImageNameRole, UrlRole };

    static const QColor BriefIntroColor;

    using QVTableRowView_Highlight::QVTableRowView_Highlight;

    // The row of an "AppCenter" entry.
    static QStandardItem* rowOf(const QVariantMap& entry);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
