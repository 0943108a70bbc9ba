/*
 * Checks how JYPlistManage answers lookups in a property list: single values by section and key
 * with a caller's default, and whole array sections as a QVariant. A helper writes a small list
 * into a temporary directory. The first three tests read that list or a path with no file, and the
 * last reads the shared instance's bundled list. The cases pin down when the default comes back,
 * when an empty string comes back instead, and when the array lookup gives an invalid QVariant.
 */
#include "Trade/JYPlistManage.h"

#include "Platform/PropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A "JYConfigInfo" with a dictionary section, an empty one, a menu array and an empty array.
QString writtenList(const QTemporaryDir& dir)
{
    // The file lives inside the caller's temporary directory, so it is removed when that
    // QTemporaryDir goes out of scope; each test keeps dir alive while it uses the manager.
    const QString path = dir.filePath(QStringLiteral("JYConfigInfo.plist"));
    // The integer 3 under version shows that a value that isn't a string is answered as its text,
    // "3".
    PropertyList::write(QVariantMap{{"JYConfigVersion", QVariantMap{{"JYServerConfig", "2.1"}}},
                                    {"ProductVersion", QVariantMap{{"product", "Q"}, {"version", 3}}},
                                    {"Empty", QVariantMap{}},
                                    {"JYPagesViewMainMenu", QVariantList{"a", "b"}},
                                    {"NoPages", QVariantList{}}},
                        path);
    return path;
}

} // namespace

TEST(JYPlistManage, ValuesFollowTheDefaultAndEmptyNameRules)
{
    QTemporaryDir dir;
    const JYPlistManage plist(writtenList(dir));
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // There are three outcomes. A present key gives its value as text. An absent key, an empty or
    // missing section, or an array section asked by key gives the default. The names NULL or NUL,
    // or an empty section name, give an empty string rather than the default.
    const Case cases[] = {
        {"JYConfigVersion", "JYServerConfig", "2.1"},
        {"ProductVersion", "version", "3"},
        {"JYConfigVersion", "absent", "default"},
        {"Empty", "JYServerConfig", "default"},
        {"Missing", "JYServerConfig", "default"},
        {"JYPagesViewMainMenu", "0", "default"},
        {"JYConfigVersion", "NULL", ""},
        {"NUL", "JYServerConfig", ""},
        {"", "JYServerConfig", ""},
    };
    // A non-empty default tells the two empty outcomes apart: "default" means the fallback path
    // was taken, and "" means the name itself was refused.
    for (const Case& c : cases)
        EXPECT_EQ(plist.getConfigValueForSectionName(c.section, c.key, QStringLiteral("default")),
                  QString::fromUtf8(c.value))
            << c.section << " " << c.key;
}

TEST(JYPlistManage, ArraySectionsNeedAnElement)
{
    QTemporaryDir dir;
    const JYPlistManage plist(writtenList(dir));
    // An array section comes back whole, in the order it was written.
    EXPECT_EQ(plist.getConfigValueArrayForSectionName(QStringLiteral("JYPagesViewMainMenu")).toStringList(),
              QStringList({"a", "b"}));
    // An empty array, a dictionary section and the name NULL each give an invalid QVariant rather
    // than an empty list, so callers test isValid.
    EXPECT_FALSE(plist.getConfigValueArrayForSectionName(QStringLiteral("NoPages")).isValid());
    EXPECT_FALSE(plist.getConfigValueArrayForSectionName(QStringLiteral("Empty")).isValid());
    EXPECT_FALSE(plist.getConfigValueArrayForSectionName(QStringLiteral("NULL")).isValid());
}

TEST(JYPlistManage, AMissingListAnswersWithDefaults)
{
    // A path with no file behaves like an empty list: lookups give the default and an invalid
    // array.
    const JYPlistManage plist(QStringLiteral("/nonexistent/JYConfigInfo.plist"));
    EXPECT_EQ(plist.getConfigValueForSectionName(QStringLiteral("JYConfigVersion"), QStringLiteral("JYServerConfig"),
                                                 QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(plist.getConfigValueArrayForSectionName(QStringLiteral("JYPagesViewMainMenu")).isValid());
}

TEST(JYPlistManage, TheBundledListHoldsTheServerVersionProductAndMenu)
{
    // The shared instance reads the list bundled with the application, so these checks depend on
    // that file's contents.
    const JYPlistManage& plist = JYPlistManage::shareInstance();
    EXPECT_FALSE(plist.getConfigValueForSectionName(QStringLiteral("JYConfigVersion"), QStringLiteral("JYServerConfig"),
                                                    QString())
                     .isEmpty());
    EXPECT_FALSE(
        plist.getConfigValueForSectionName(QStringLiteral("ProductVersion"), QStringLiteral("product"), QString()).isEmpty());
    // The menu must hold exactly these two entries, in this order.
    EXPECT_EQ(plist.getConfigValueArrayForSectionName(QStringLiteral("JYPagesViewMainMenu")).toStringList(),
              QStringList({QString::fromUtf8("\xe6\x99\xae\xe9\x80\x9a\xe5\xa7\x94\xe6\x89\x98"),
                           QString::fromUtf8("\xe6\x96\xb0\xe8\x82\xa1\xe7\x94\xb3\xe8\xb4\xad")}));
}
