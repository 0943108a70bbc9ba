#pragma once

#include "support/FreshProcessRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// For a test of the process's shared instances that must be made after the test's own
// environment overrides: they read the environment once, when first used, and an earlier test of
// the same process may have used them already. The test then runs alone in a new copy of the test
// binary (testsupport::RunTestInFreshProcess), whatever ran before it here:
//
//     if (!FreshProcess::runsHere())
//         return;
//
// In the calling process it runs the test in the copy, fails when it failed there (the copy's
// report comes above), and answers false; in the copy it answers true and the test goes on.
namespace FreshProcess {

// Time enough for a whole window's test, within CTest's limit for a suite.
inline constexpr std::chrono::minutes TimeLimit{4};

inline bool runsHere()
{
    if (testsupport::FreshProcessArgument())
        return true;
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + '.' + test.name();
    EXPECT_EQ(testsupport::RunTestInFreshProcess(name.c_str(), "", {}, TimeLimit), 0)
        << name << " failed in a process of its own";
    return false;
}

} // namespace FreshProcess
