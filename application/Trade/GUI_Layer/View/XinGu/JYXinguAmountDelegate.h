#pragma once

#include "GUI_Layer/AppKit/QVTableRowView_Highlight.h"

// Draws the batch table's rows like the others and edits the amount column in a field of digits
// with its placeholder; the model applies the amount rule when the editing ends. GUI thread only.
class JYXinguAmountDelegate : public QVTableRowView_Highlight
{
    Q_OBJECT

public:
    static const QString Placeholder;

    explicit JYXinguAmountDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
