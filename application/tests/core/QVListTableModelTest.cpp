#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Cells that tell their version, counting how often each is asked.
class VersionedCells : public QVListTableDataSource
{
public:
    qint64 numberOfRowsInTableView() const override { return 3; }
    QVListCell tableViewCell(qint64 row, int column) const override
    {
        ++asked[{int(row), column}];
        return {u"%1/%2 v%3"_s.arg(row).arg(column).arg(version), QColor(Qt::red)};
    }
    int version = 1;
    mutable QHash<QPair<int, int>, int> asked;
};

struct ModelOverCells
{
    ModelOverCells()
    {
        model.setDataSource(&cells);
        model.reloadData();
    }
    QString text(int row, int column) const { return model.data(model.index(row, column), Qt::DisplayRole).toString(); }
    void readEveryRole()
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                for (int role : {Qt::DisplayRole, Qt::ForegroundRole, Qt::DisplayRole})
                    model.data(model.index(row, column), role);
            }
        }
    }

    VersionedCells cells;
    QVListTableModel model{{{u"10"_s, u"最新"_s}, {u"13"_s, u"总手"_s}}};
};
}

TEST(QVListTableModel, AsksForACellOncePerRowVersionWhateverTheRoles)
{
    ModelOverCells f;
    f.readEveryRole();
    EXPECT_EQ(f.cells.asked.size(), 6);
    for (int count : f.cells.asked)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(f.model.data(f.model.index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // A row reloaded alone shows its new version; the others keep theirs until a full reload.
    f.cells.version = 2;
    f.model.reloadRow(1);
    f.readEveryRole();
    EXPECT_EQ(f.text(1, 0), u"1/10 v2"_s);
    EXPECT_EQ(f.text(0, 0), u"0/10 v1"_s);
    EXPECT_EQ(f.cells.asked.value({1, 13}), 2);
    EXPECT_EQ(f.cells.asked.value({0, 13}), 1);
    f.model.reloadData();
    EXPECT_EQ(f.text(0, 1), u"0/13 v2"_s);

    // Rows off the model are not reloaded.
    f.model.reloadRow(3);
    f.model.reloadRow(-1);
    EXPECT_EQ(f.text(2, 1), u"2/13 v2"_s);
}
