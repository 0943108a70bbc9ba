/*
 * Checks where AppPaths places its folders: a setter's override first, then a root read from the
 * variable named by AppPaths::HomeVariable, then the desktop's standard locations. Setters drop
 * trailing separators, and an empty string clears an override. The ...FollowedBy helpers append a
 * name straight onto a folder. moveDesktopFoldersUnderHome points the desktop folders Qt writes to
 * under the root. Each test first creates a CleanPaths so that overrides and the variable do not
 * carry over into the next test.
 */
#include "Platform/AppPaths.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Leaves no override or environment root behind for the next test.
struct CleanPaths
{
    CleanPaths()
    {
        // Clearing in the constructor too guards against state left by an earlier test that
        // stopped before its own cleanup ran.
        qunsetenv(AppPaths::HomeVariable);
        AppPaths::resetOverrides();
    }
    ~CleanPaths()
    {
        qunsetenv(AppPaths::HomeVariable);
        AppPaths::resetOverrides();
    }
};

} // namespace

TEST(AppPaths, SettersOverrideEachFolder)
{
    CleanPaths clean;
    // Each test gets a fresh temporary root that is removed at scope end, so no path touches the
    // user's real folders.
    QTemporaryDir dir;
    const QString root = dir.path();
    AppPaths::setHomePath(root + QStringLiteral("/home/"));
    AppPaths::setDocumentsPath(root + QStringLiteral("/docs"));
    // A doubled trailing separator is dropped as well: "/caches//" reads back as "/caches".
    AppPaths::setCachesPath(root + QStringLiteral("/caches//"));
    AppPaths::setDataPath(root + QStringLiteral("/data"));

    EXPECT_EQ(AppPaths::homePath(), root + QStringLiteral("/home"));
    EXPECT_EQ(AppPaths::documentsPath(), root + QStringLiteral("/docs"));
    EXPECT_EQ(AppPaths::cachesPath(), root + QStringLiteral("/caches"));
    EXPECT_EQ(AppPaths::dataPath(), root + QStringLiteral("/data"));
}

TEST(AppPaths, EnvironmentRootHoldsEveryFolderUnlessASetterWins)
{
    CleanPaths clean;
    QTemporaryDir dir;
    const QString root = dir.path();
    qputenv(AppPaths::HomeVariable, root.toLocal8Bit());

    EXPECT_EQ(AppPaths::homePath(), root);
    // Under the root, home is the root itself, and each other folder has a fixed place: Documents,
    // .cache, and .local/share followed by the data folder's name.
    EXPECT_EQ(AppPaths::documentsPath(), root + QStringLiteral("/Documents"));
    EXPECT_EQ(AppPaths::cachesPath(), root + QStringLiteral("/.cache"));
    EXPECT_EQ(AppPaths::dataPath(), root + QStringLiteral("/.local/share/QovanStock"));

    AppPaths::setDocumentsPath(root + QStringLiteral("/elsewhere"));
    EXPECT_EQ(AppPaths::documentsPath(), root + QStringLiteral("/elsewhere"));
    // A null string clears the override, so the environment default returns.
    AppPaths::setDocumentsPath(QString());
    EXPECT_EQ(AppPaths::documentsPath(), root + QStringLiteral("/Documents"));
}

TEST(AppPaths, WithoutOverridesTheDesktopsFoldersServe)
{
    CleanPaths clean;

    EXPECT_EQ(AppPaths::homePath(), QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    EXPECT_EQ(AppPaths::documentsPath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(AppPaths::cachesPath(), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    // Only the final folder name is fixed here; the rest comes from the desktop's data location.
    EXPECT_TRUE(AppPaths::dataPath().endsWith(QStringLiteral("/QovanStock")));
}

TEST(AppPaths, NamesFollowTheirFolderWithoutASeparator)
{
    CleanPaths clean;
    QTemporaryDir dir;
    const QString root = dir.path();
    // No separator is inserted, and the setter trims the trailing slash, so "Documents/" plus
    // "KLineSetting2" gives "DocumentsKLineSetting2".
    AppPaths::setDocumentsPath(root + QStringLiteral("/Documents/"));
    AppPaths::setCachesPath(root + QStringLiteral("/Caches"));

    EXPECT_EQ(AppPaths::documentsPathFollowedBy(QStringLiteral("KLineSetting2")),
              root + QStringLiteral("/DocumentsKLineSetting2"));
    EXPECT_EQ(AppPaths::documentsPathFollowedBy(QStringLiteral("userInforegister")),
              root + QStringLiteral("/DocumentsuserInforegister"));
    EXPECT_EQ(AppPaths::cachesPathFollowedBy(QStringLiteral("staticText.plist")),
              root + QStringLiteral("/CachesstaticText.plist"));
}

// The settings file and the web engine's storage are placed by Qt through the desktop's
// folders: with a root set they land under it, not in the user's real home.
TEST(AppPaths, TheRootAlsoHoldsTheDesktopFoldersQtWritesTo)
{
    CleanPaths clean;
    // These variables are saved because moveDesktopFoldersUnderHome changes them and CleanPaths
    // does not restore them.
    const char* variables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QList<QByteArray> saved;
    for (const char* variable : variables)
        saved.append(qgetenv(variable));
    QTemporaryDir dir;
    const QString root = dir.path();
    qputenv(AppPaths::HomeVariable, root.toLocal8Bit());

    AppPaths::moveDesktopFoldersUnderHome();
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), root + QStringLiteral("/.config"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), root + QStringLiteral("/.local/share"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), root + QStringLiteral("/.cache"));

    // A variable that read back empty beforehand is removed rather than set to empty text, since
    // qgetenv gives the same empty result for both.
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (saved[i].isEmpty())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], saved[i]);
    }
}
