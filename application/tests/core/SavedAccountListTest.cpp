#include "Trade/GUI_Layer/WindowController/WTLogin/SavedAccountList.h"

#include "Trade/tools.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

QString stored(const QString& text)
{
    return tools::Base64Encode(text);
}

QString decoded(const SavedAccountList& list)
{
    return tools::Base64Decode(list.toStored());
}

} // namespace

TEST(SavedAccountList, ReadsTheStoredTextAndListsEachUsableAccountOnceNewestFirst)
{
    struct Case
    {
        QString stored;
        QStringList entries;
        QStringList accounts;
    };
    const Case cases[] = {
        {QString(), {}, {}},
        {QStringLiteral("not base64 !"), {}, {}},
        {stored(QStringLiteral("A-0;B-1;A-1;;")), {"A-0", "B-1", "A-1"}, {"A", "B"}},
        {stored(QStringLiteral("a-b-0;C-0;bare;")), {"a-b-0", "C-0", "bare"}, {"C"}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.stored.toStdString());
        const SavedAccountList list = SavedAccountList::fromStored(one.stored);
        EXPECT_EQ(list.entries(), one.entries);
        EXPECT_EQ(list.accounts(), one.accounts);
    }
}

TEST(SavedAccountList, TheNewestEntryGoesFirstOnceAndARemovalTakesEveryTypeOfTheAccount)
{
    SavedAccountList list;
    EXPECT_EQ(list.toStored(), QString()) << "an empty list is an empty value";
    list.addNewest(QStringLiteral("A"), QStringLiteral("0"));
    list.addNewest(QStringLiteral("B"), QStringLiteral("0"));
    list.addNewest(QStringLiteral("A"), QStringLiteral("0"));
    EXPECT_EQ(decoded(list), QStringLiteral("A-0;B-0;"));
    list.addNewest(QStringLiteral("A"), QStringLiteral("1"));
    list.addNewest(QStringLiteral("A-B"), QStringLiteral("0"));
    EXPECT_EQ(decoded(list), QStringLiteral("A-B-0;A-1;A-0;B-0;"));

    list.removeAccount(QStringLiteral("A"));
    EXPECT_EQ(decoded(list), QStringLiteral("A-B-0;B-0;")) << "another account that starts alike stays";
    list.removeAccount(QStringLiteral("A-B"));
    list.removeAccount(QStringLiteral("B"));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.toStored(), QString());
}
