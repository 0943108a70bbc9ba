#include "Platform/ProcessStarter.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

// The started program must not hold this one's pipes: a reader of such a pipe (a helper of this
// program) would otherwise never see it close.
TEST(ProcessStarter, TheStartedProgramGetsNoneOfThisProgramsOtherOpenFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);  // inherited by any started program unless marked
    const QString report = folder.filePath(QStringLiteral("report"));
    const QString script = QStringLiteral("{ [ -e /proc/$$/fd/%1 ] && echo kept || echo closed; "
                                          "[ -e /proc/$$/fd/2 ] && echo standard; } > \"$1.new\"; mv \"$1.new\" \"$1\"")
                               .arg(ends[1]);

    ASSERT_TRUE(ProcessStarter::sharedInstance().startDetached(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), report}));

    ASSERT_TRUE(waitFor([&] { return QFile::exists(report); }));
    QFile answer(report);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_EQ(answer.readAll(), "closed\nstandard\n");
    // The pipe itself stays usable here.
    EXPECT_EQ(write(ends[1], "x", 1), 1);
    close(ends[0]);
    close(ends[1]);
}
