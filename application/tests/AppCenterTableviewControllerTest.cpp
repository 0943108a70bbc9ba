/*
 * Checks the app-centre list controller against a property list written to a temporary directory.
 * It looks at the rows its table model exposes and at which addresses reach the switch block
 * registered on it. The fixture writes three entries, the third without an address, and registers
 * a block that records every address it receives. Each test calls view() to load the list and
 * selects rows through the controller's thumbnail table. A separate test leaves the file absent at
 * first and writes it only after the first load.
 */
#include "GUI_Layer/ViewController/AppCenterTableviewController.h"

#include "GUI_Layer/AppKit/QVTableView.h"
#include "GUI_Layer/ViewController/AppCenterRowDelegate.h"
#include "Platform/PropertyList.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTemporaryDir>

namespace {

// Builds one list entry with a shared image name, the given name, and a brief intro formed from
// the name plus a fixed suffix. When url is an invalid QVariant the address key is left out
// entirely, which is how the third fixture row gets no address at all rather than an empty one.
QVariantMap appEntry(const QString& name, const QVariant& url)
{
    QVariantMap entry{{QStringLiteral("YingYongImageName"), QStringLiteral("app_ipo")},
                      {QStringLiteral("YingYongName"), name},
                      {QStringLiteral("YingYongBriefIntro"), name + QStringLiteral(" 简介")}};
    if (url.isValid())
        entry.insert(QStringLiteral("YingYongURL"), url);
    return entry;
}

// Member order matters: dir must exist before path is taken from it, and path before list is
// constructed over it, because members initialise in declaration order.
struct AppListFixture
{
    AppListFixture()
    {
        // Runs after list has already been constructed over path, so the entries are only picked
        // up when view() first loads the list.
        PropertyList::write(QVariantList{appEntry(QStringLiteral("一"), QStringLiteral("http://127.0.0.1:9/apps/one")),
                                         appEntry(QStringLiteral("二"), QStringLiteral("http://127.0.0.1:9/apps/two")),
                                         appEntry(QStringLiteral("三"), QVariant())},
                            path);
        // Records each address handed to the block, including an invalid QVariant for an entry
        // that has none.
        list.setSwitchWebVcBlock([this](const QVariant& address) { chosen.append(address); });
    }

    // Selection goes through the table itself, as a user's choice would, not through a controller
    // method.
    void select(int row) { list.thumbnailTable()->selectRow(row); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("AppCenter.plist"));
    AppCenterTableviewController list{path};
    QVariantList chosen;
};

} // namespace

TEST(AppCenterTableviewController, TheFirstEntryOpensAtLoadAndOnlyAnotherRowCallsAgain)
{
    AppListFixture f;
    f.list.view();

    // Loading the view alone selects the first row and delivers its address once, before the test
    // selects anything.
    ASSERT_EQ(f.chosen, QVariantList{QStringLiteral("http://127.0.0.1:9/apps/one")});
    f.select(0);
    EXPECT_EQ(f.chosen.size(), 1) << "choosing the selected row again changes nothing";
    f.select(1);
    // The third row has no address, yet the block is still called, receiving an invalid QVariant.
    f.select(2);
    EXPECT_EQ(f.chosen, (QVariantList{QStringLiteral("http://127.0.0.1:9/apps/one"),
                                      QStringLiteral("http://127.0.0.1:9/apps/two"), QVariant()}));
}

TEST(AppCenterTableviewController, RowsCarryIconNameDescriptionAndAddress)
{
    AppListFixture f;
    f.list.view();
    const QAbstractItemModel* rows = f.list.thumbnailTable()->model();

    ASSERT_EQ(rows->rowCount(), 3);
    const QModelIndex second = rows->index(1, 0);
    EXPECT_EQ(second.data(AppCenterRowDelegate::NameRole).toString(), QStringLiteral("二"));
    EXPECT_EQ(second.data(AppCenterRowDelegate::BriefIntroRole).toString(), QStringLiteral("二 简介"));
    EXPECT_EQ(second.data(AppCenterRowDelegate::ImageNameRole).toString(), QStringLiteral("app_ipo"));
    EXPECT_EQ(second.data(AppCenterRowDelegate::UrlRole).toString(), QStringLiteral("http://127.0.0.1:9/apps/two"));
    // The intro colour is a fixed constant of the delegate, checked alongside the roles.
    EXPECT_EQ(AppCenterRowDelegate::BriefIntroColor, QColor(121, 122, 123));
}

TEST(AppCenterTableviewController, WithoutTheResourceTheListIsEmptyAndReadAgainLater)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AppCenter.plist"));
    AppCenterTableviewController list(path);
    QVariantList chosen;
    list.setSwitchWebVcBlock([&](const QVariant& address) { chosen.append(address); });
    // Passing nullptr after a block was set leaves the earlier recording block in place, as the
    // last expectation shows.
    list.setSwitchWebVcBlock(nullptr);
    list.view();

    // With no file at path the table is empty and loading selects nothing, so the block is never
    // called.
    EXPECT_EQ(list.thumbnailTable()->model()->rowCount(), 0);
    EXPECT_TRUE(chosen.isEmpty());

    PropertyList::write(QVariantList{appEntry(QStringLiteral("一"), QStringLiteral("http://127.0.0.1:9/apps/one"))}, path);
    // An empty result from a missing file is not kept: asking for the data source after the file
    // appears reads it again.
    EXPECT_EQ(list.YingYongDataSource().size(), 1) << "a missing list is read again on the next use";
    // reloadData refreshes the table from that source so that row 0 exists to be selected.
    list.reloadData();
    list.thumbnailTable()->selectRow(0);
    EXPECT_EQ(chosen, QVariantList{QStringLiteral("http://127.0.0.1:9/apps/one")}) << "a null block kept the first";
}
