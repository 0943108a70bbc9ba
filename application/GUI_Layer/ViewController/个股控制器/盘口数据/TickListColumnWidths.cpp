/*
 * Works out tick-table column widths without looking at any row data. needed measures each
 * column's sample text (from ordinaryText) the way the table's style sizes an item, and widens it
 * to the header's hint when the header shows. spread then splits the table width in proportion to
 * those needs.
 */
#include "TickListColumnWidths.h"

#include "TickListMember.h"
#include "TickListModel.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace {
int cellWidth(const QTableView& table, const QString& text)
{
    // A view item with display text only, laid out in the table's own font and style, so the
    // measure matches what the table paints.
    QStyleOptionViewItem option;
    option.initFrom(&table);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    return table.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &table).width();
}
}

QString TickListColumnWidths::ordinaryText(const TickListMember& member, int identifier)
{
    switch (identifier) {
    case TickListModel::Time:
        // 23:59:59 fills every field with two digits in whichever format the member uses.
        return QTime(23, 59, 59).toString(member.timeFormat);
    case TickListModel::Price: {
        // With no fixed decimals, three places are allowed for, e.g. "8888.888"; eights fill each
        // digit place.
        const int decimals = member.priceDecimals.value_or(3);
        return decimals > 0 ? QStringLiteral("8888.") + QString(decimals, u'8') : QStringLiteral("8888");
    }
    case TickListModel::Volume:
        return QStringLiteral("88888↑");
    case TickListModel::Nature:
        return QStringLiteral("多开");
    default:
        return QStringLiteral("8888");
    }
}

QList<int> TickListColumnWidths::needed(const QTableView& table, const TickListMember& member)
{
    const QHeaderView* header = table.horizontalHeader();
    QList<int> needs;
    for (int column = 0; column < member.columns.size(); ++column) {
        int need = cellWidth(table, ordinaryText(member, member.columns[column]));
        // A title wider than its values decides the column's need.
        if (!header->isHidden())
            need = std::max(need, header->sectionSizeHint(column));
        needs.append(need);
    }
    return needs;
}

// Each column ends where its share of the running total falls, so the rounding never adds up
// to more or less than the width.
QList<int> TickListColumnWidths::spread(const QList<int>& needs, int width)
{
    const qint64 total = std::accumulate(needs.begin(), needs.end(), qint64(0));
    QList<int> widths;
    if (total <= 0 || width <= 0)
        return widths;
    qint64 before = 0;
    int edge = 0;
    for (int need : needs) {
        before += need;
        // The edge is rounded to nearest; e.g. needs 30, 50, 20 over width 205 give edges 62, 164,
        // 205, so widths 62, 102, 41, which add up to 205.
        const int next = int((before * width + total / 2) / total);
        widths.append(next - edge);
        edge = next;
    }
    return widths;
}
