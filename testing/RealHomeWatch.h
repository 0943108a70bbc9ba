#pragma once

#include "TemporaryHome.h"

#include <gtest/gtest.h>

// Fails the test during which anything changed under the real home's program places (see
// TemporaryHome). Install once after InitGoogleTest: end events reach listeners in reverse
// order, so it reports before the result printer and the failure shows under the test's name.
class RealHomeWatch : public ::testing::EmptyTestEventListener
{
public:
    explicit RealHomeWatch(TemporaryHome& home) : m_home(home) {}

    static void install(TemporaryHome& home)
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(new RealHomeWatch(home));
    }

    void OnTestStart(const ::testing::TestInfo&) override { m_home.snapshot(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const QStringList changes = m_home.changesSinceSnapshot();
        EXPECT_TRUE(changes.isEmpty()) << "the test changed the real home (" << m_home.realHome().toStdString()
                                       << "): " << changes.join(QStringLiteral(", ")).toStdString();
    }

private:
    TemporaryHome& m_home;
};
