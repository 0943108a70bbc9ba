/*
 * Checks how CustomInfo renames items of a Qt menu bar from a customisation property list. Each
 * case writes a REPLACEDMAINMENUTITLE value to a temporary plist and builds a fresh small menu
 * bar. It then applies replaceMainMenuTitle and compares every item's text, collected depth-first,
 * with the expected list. The second test applies the maker fixture, a missing file and a null bar
 * before the broker fixture, and only the broker fixture changes any titles.
 */
#include "Public/CustomInfo.h"

#include "Fixtures.h"
#include "Platform/PropertyList.h"
#include "TemporaryDocuments.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// File, Edit (Undo, Redo, separator, Copy (Plain, Rich)), Window.
std::unique_ptr<QMenuBar> mainMenu()
{
    auto bar = std::make_unique<QMenuBar>();
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Open"));
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Undo"));
    edit->addAction(QStringLiteral("Redo"));
    edit->addSeparator();
    QMenu* copy = edit->addMenu(QStringLiteral("Copy"));
    copy->addAction(QStringLiteral("Plain"));
    copy->addAction(QStringLiteral("Rich"));
    bar->addMenu(QStringLiteral("Window"));
    return bar;
}

// Collects texts depth-first, each submenu's items right after its own entry, so separators appear
// as empty strings. For the bar from mainMenu this gives ten entries, with the separator at
// position 5 and Copy at 6.
QStringList titles(const QMenuBar& bar)
{
    QStringList all;
    // Held in a std::function so the lambda can call itself through the captured reference; a
    // plain auto lambda could not name itself.
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& items) {
        for (QAction* item : items) {
            all.append(item->text());
            if (item->menu())
                walk(item->menu()->actions());
        }
    };
    walk(bar.actions());
    return all;
}

} // namespace

TEST(CustomInfo, RetitlesMainMenuItemsByIndexPathAndSkipsMissingOnes)
{
    // Each retitling string holds '|'-separated path=title entries, where the path is
    // '-'-separated indexes from the bar down. For example, '1-3' is Edit's fourth action, Copy,
    // because the separator takes index 2.
    struct Case
    {
        const char* retitling;
        QStringList expected;
    };
    const auto menu = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* text : texts)
            list.append(QString::fromUtf8(text));
        return list;
    };
    // In the fourth case '1-1=Again=More' turns Redo into 'Again', so text after a second '=' is
    // dropped. '1-3=' with an empty title leaves Copy alone.
    const Case cases[] = {
        {"1-3=Title", menu({"File", "Open", "Edit", "Undo", "Redo", "", "Title", "Plain", "Rich", "Window"})},
        {"1-3-1=富文本|0=文件", menu({"文件", "Open", "Edit", "Undo", "Redo", "", "Copy", "Plain", "富文本", "Window"})},
        {"1-=Bearbeiten|2-0=Nothing", menu({"File", "Open", "Bearbeiten", "Undo", "Redo", "", "Copy", "Plain", "Rich", "Window"})},
        // Indexes that do not exist, paths through an item without a submenu, non-numbers, empty
        // paths or titles change nothing; an empty index ends the walk ("1--0" is item 1).
        {"5-0=X|1-9=X|0-0-0=X|a=X|1--0=X|-1=X|=X|1-3=|0-0|1-1=Again=More",
         menu({"File", "Open", "X", "Undo", "Again", "", "Copy", "Plain", "Rich", "Window"})},
        {"|", menu({"File", "Open", "Edit", "Undo", "Redo", "", "Copy", "Plain", "Rich", "Window"})},
    };
    // docs stays alive for the whole loop, and the same plist path is overwritten by every case.
    TemporaryDocuments docs;
    QTemporaryDir resources;
    const QString path = resources.filePath(QStringLiteral("dingzhi.plist"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retitling);
        ASSERT_TRUE(PropertyList::write(
            QVariantMap{{QStringLiteral("REPLACEDMAINMENUTITLE"), QString::fromUtf8(c.retitling)}}, path));
        // A new bar per case keeps one case's retitling from carrying into the next.
        const auto bar = mainMenu();
        CustomInfo(path).replaceMainMenuTitle(bar.get());
        EXPECT_EQ(titles(*bar), c.expected);
    }
}

// The maker fixture, a path that does not exist and a null bar all leave the bar as built. Only
// the broker fixture then renames the second and seventh collected items, Open and Copy.
TEST(CustomInfo, BrokerFileRetitlesItsMenusAndTheMakersEditionNone)
{
    TemporaryDocuments docs;
    const auto bar = mainMenu();
    CustomInfo(fixturePath(QStringLiteral("dingzhi-maker.plist"))).replaceMainMenuTitle(bar.get());
    CustomInfo(QStringLiteral("/nonexistent/dingzhi.plist")).replaceMainMenuTitle(bar.get());
    CustomInfo(fixturePath(QStringLiteral("dingzhi-maker.plist"))).replaceMainMenuTitle(nullptr);
    const QStringList untouched = titles(*bar);
    EXPECT_EQ(untouched.first(), QStringLiteral("File"));

    CustomInfo(fixturePath(QStringLiteral("dingzhi-broker.plist"))).replaceMainMenuTitle(bar.get());
    QStringList expected = untouched;
    expected[1] = QStringLiteral("关于临民行情");
    expected[6] = QStringLiteral("退出临民行情");
    EXPECT_EQ(titles(*bar), expected);
}
