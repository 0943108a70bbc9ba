#include "Trade/GUI_Layer/Controls/NSComboboxEx.h"

#include "Trade/GUI_Layer/Controls/ComboBoxTableViewDelegate.h"
#include "Trade/GUI_Layer/Controls/comboItemActionDelegate.h"
#include "Trade/GUI_Layer/Controls/comboitemview.h"

#include "QStringPrinting.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// An owner that gives every row a deletable row view and records the deletions.
struct RowOwner : ComboBoxTableViewDelegate, comboItemActionDelegate
{
    QWidget* tableView(NSComboboxEx& comboBox, int row) override
    {
        ++made;
        auto* view = new comboitemview;
        view->setComboItemDelegate(this);
        view->tfShowText()->setText(comboBox.itemText(row));
        return view;
    }
    void deleteComboItem(const QString& text) override { deleted << text; }

    int made = 0;
    QStringList deleted;
};

comboitemview* rowView(const NSComboboxEx& combo, int row)
{
    return qobject_cast<comboitemview*>(combo.view()->indexWidget(combo.model()->index(row, 0)));
}

QStringList rowTexts(const NSComboboxEx& combo)
{
    QStringList texts;
    for (int row = 0; row < combo.count(); ++row) {
        const comboitemview* view = rowView(combo, row);
        texts << (view ? view->tfShowText()->text() : QStringLiteral("<standard>"));
    }
    return texts;
}

} // namespace

TEST(NSComboboxEx, EveryOpeningShowsTheOwnersRowsAndWithoutAnOwnerTheStandardList)
{
    RowOwner owner;
    NSComboboxEx combo;
    combo.addItems({QStringLiteral("甲"), QStringLiteral("乙")});
    combo.setTableViewDelegate(&owner);
    combo.show();
    EXPECT_EQ(combo.comboBoxPopUpWindow(), nullptr);

    combo.showPopup();
    EXPECT_TRUE(combo.isPopUpOpen());
    ASSERT_NE(combo.comboBoxPopUpWindow(), nullptr);
    EXPECT_EQ(combo.comboBoxPopUpWindow(), combo.view()->window());
    EXPECT_EQ(rowTexts(combo), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    combo.setTableViewDelegate();
    EXPECT_EQ(owner.made, 2) << "rows that have their view keep it";
    combo.hidePopup();
    EXPECT_FALSE(combo.isPopUpOpen());
    EXPECT_EQ(combo.comboBoxPopUpWindow(), nullptr);

    combo.addItem(QStringLiteral("丙"));
    combo.showPopup();
    EXPECT_EQ(rowTexts(combo), (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}))
        << "a later opening has every row drawn by the owner";
    combo.hidePopup();

    NSComboboxEx plain;
    plain.addItems({QStringLiteral("甲"), QStringLiteral("乙")});
    plain.show();
    plain.showPopup();
    EXPECT_EQ(rowTexts(plain), (QStringList{QStringLiteral("<standard>"), QStringLiteral("<standard>")}));
    plain.hidePopup();
}

TEST(NSComboboxEx, ARowsDeleteButtonReportsItsTextAndWithoutADelegateDoesNothing)
{
    RowOwner owner;
    comboitemview row;
    row.tfShowText()->setText(QStringLiteral("600123"));
    row.deleteButton()->click();
    EXPECT_TRUE(owner.deleted.isEmpty());

    row.setComboItemDelegate(&owner);
    row.deleteButton()->click();
    EXPECT_EQ(owner.deleted, QStringList{QStringLiteral("600123")});
}
