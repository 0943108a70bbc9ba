/*
 * Checks that the build identity string begins with the library name.
 */
#include <gtest/gtest.h>
#include <string>

extern "C" const char* pendrel_build_id();

TEST(PendrelBuild, NamesTheLibrary) { EXPECT_EQ(std::string(pendrel_build_id()).rfind("pendrel", 0), 0u); }
