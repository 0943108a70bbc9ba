#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

// For a test of the process's shared instances that must be made after the test's own
// environment overrides: they read the environment once, when first used, and an earlier test of
// the same process may have used them already. The test then runs alone in a new process of the
// test binary, whatever ran before it here:
//
//     if (!FreshProcess::runsHere())
//         return;
//
// In the calling process it runs the test in the new one and fails when the test failed there,
// with its output, and answers false; in the new process it answers true and the test goes on.
namespace FreshProcess {

inline constexpr char TestVariable[] = "QOVAN_FRESH_PROCESS_TEST";
// Time enough for a whole window's test, within CTest's limit for a suite.
inline constexpr int TimeLimitMs = 240000;

inline bool runsHere()
{
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test.test_suite_name()) + u'.' + QString::fromLatin1(test.name());
    if (qEnvironmentVariable(TestVariable) == name)
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(TestVariable), name);
    QProcess fresh;
    fresh.setProcessEnvironment(environment);
    fresh.setProcessChannelMode(QProcess::MergedChannels);
    fresh.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool finished = fresh.waitForFinished(TimeLimitMs);
    if (!finished)
        fresh.kill();
    EXPECT_TRUE(finished && fresh.exitStatus() == QProcess::NormalExit && fresh.exitCode() == 0)
        << "the test failed in a process of its own:\n" << fresh.readAll().toStdString();
    return false;
}

} // namespace FreshProcess
