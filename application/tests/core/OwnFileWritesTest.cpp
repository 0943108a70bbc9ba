/*
 * Tests OwnFileWrites, which records the paths in a watched folder that this process writes,
 * creates, renames or removes, and hands them over through take(), which empties the record.
 * WatchedFolder points the watch at a temporary folder, clears anything pending, and restores the
 * earlier watch when it is done. One test writes through Qt and the C and C++ libraries and
 * expects each path; the other expects reads, writes elsewhere and another process's writes to
 * leave the record empty.
 */
#include "OwnFileWrites.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <stdio.h>

namespace {

// The watch on a folder of its own for the test; the test binary's own watch comes back after.
struct WatchedFolder
{
    WatchedFolder()
    {
        OwnFileWrites::watch(dir.path());
        // Drops any paths recorded before this folder was watched.
        OwnFileWrites::take();
    }
    ~WatchedFolder()
    {
        // Drains this folder's paths, so the restored watch starts with none of them.
        OwnFileWrites::take();
        OwnFileWrites::watch(previous);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    std::set<QString> take() const
    {
        const QStringList taken = OwnFileWrites::take();
        return std::set<QString>(taken.begin(), taken.end());
    }

    // Member initialisers run before the constructor body, so this saves the watch in force before
    // the test's own.
    QString previous = OwnFileWrites::watched();
    QTemporaryDir dir;
};

void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(OwnFileWrites, TheProcessesOwnWritesThroughQtAndTheCLibraryAreSeen)
{
    WatchedFolder folder;
    writeFile(folder.path("plain"));
    QSaveFile saved(folder.path("saved"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("x");
    ASSERT_TRUE(saved.commit());
    ASSERT_TRUE(QDir(folder.dir.path()).mkpath(QStringLiteral("made/deeper")));
    ASSERT_TRUE(QFile::rename(folder.path("plain"), folder.path("renamed")));
    std::ofstream(folder.path("stream").toStdString()) << "x";
    // Opening for append and closing without writing still counts as a write.
    FILE* appended = fopen(folder.path("appended").toLocal8Bit().constData(), "a");
    ASSERT_NE(appended, nullptr);
    fclose(appended);
    // The removed stream file is still expected: the record keeps paths after their files are
    // gone.
    ASSERT_TRUE(QFile::remove(folder.path("stream")));

    const std::set<QString> seen = folder.take();
    // Both made and made/deeper must appear, so mkpath reports each folder it creates; plain, the
    // rename's old name, stays in too.
    for (const char* name : {"plain", "saved", "made", "made/deeper", "renamed", "stream", "appended"})
        EXPECT_TRUE(seen.count(folder.path(name))) << name;
}

TEST(OwnFileWrites, ReadsOtherFoldersAndOtherProcessesAreNot)
{
    WatchedFolder folder;
    writeFile(folder.path("before"));
    // Empties the record, so only what follows is checked.
    folder.take();
    QFile read(folder.path("before"));
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath(QStringLiteral("outside")));
    // sh -c receives the path as $0, so the child process writes into the watched folder.
    EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo x > \"$0\""),
                                                           folder.path("by-another-process")}),
              0);
    ASSERT_TRUE(QFile::exists(folder.path("by-another-process")));
    EXPECT_TRUE(folder.take().empty());
}
