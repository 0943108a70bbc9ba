#include <gtest/gtest.h>
#include <string>

extern "C" const char* sorel_build_id();

TEST(SorelBuild, NamesTheLibrary) { EXPECT_EQ(std::string(sorel_build_id()), "sorel"); }
