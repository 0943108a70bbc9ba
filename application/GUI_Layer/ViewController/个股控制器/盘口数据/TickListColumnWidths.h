#pragma once

#include <QList>
#include <QString>

class QTableView;
struct TickListMember;

// The widths of a tick table's columns, from the table's font and style alone: each column
// needs room for its widest ordinary cell or its title, and the table's width is shared out in
// proportion to those needs. Pushes never change them; a resize of the table does.
class TickListColumnWidths
{
public:
    // The widest text a column of this list ordinarily shows: a time as the list writes it, a
    // four-digit price, a five-digit volume, a four-digit deal count or open-interest volume.
    static QString ordinaryText(const TickListMember& member, int identifier);
    // What each of the table's columns needs to show its ordinary text, and its title when the
    // header is shown, unshortened.
    static QList<int> needed(const QTableView& table, const TickListMember& member);
    // The needs scaled to add up to exactly `width`.
    static QList<int> spread(const QList<int>& needs, int width);
};
