#pragma once

#include "OwnFileWrites.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

// Fails the test during which this process changed one of the program's places under the real
// home (see TemporaryHome), by what the process's own file calls wrote (OwnFileWrites): other
// processes on the machine, such as a running copy of the program, never count. Install once
// after InitGoogleTest: end events reach listeners in reverse
// order, so it reports before the result printer and the failure shows under the test's name.
class RealHomeWatch : public ::testing::EmptyTestEventListener
{
public:
    explicit RealHomeWatch(TemporaryHome& home) : m_home(home) {}

    static void install(TemporaryHome& home)
    {
        OwnFileWrites::watch(home.realHome());
        ::testing::UnitTest::GetInstance()->listeners().Append(new RealHomeWatch(home));
    }

    void OnTestStart(const ::testing::TestInfo&) override { OwnFileWrites::take(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QStringList changes;
        for (const QString& path : OwnFileWrites::take()) {
            if (m_home.isProgramPlace(path) && !changes.contains(path))
                changes.append(path);
        }
        EXPECT_TRUE(changes.isEmpty()) << "the test changed the real home (" << m_home.realHome().toStdString()
                                       << "): " << changes.join(QStringLiteral(", ")).toStdString();
    }

private:
    TemporaryHome& m_home;
};
