#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempTree.h"
#include "util/xml/TLRegistryFolder.h"

namespace {

// HOME and XDG_DATA_HOME are put back after each case.
class TLRegistryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
    }
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.had)
        setenv(s.name.c_str(), s.value.c_str(), 1);
      else
        unsetenv(s.name.c_str());
    }
  }
  static void Set(const char* name, const char* value) {
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }

 private:
  struct Saved {
    std::string name;
    bool had;
    std::string value;
  };
  std::vector<Saved> saved_;
};

TEST_F(TLRegistryFolder, FollowsTheDataHomeOfTheUser) {
  const struct {
    const char* data;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/data", "/home/u", "/data/qovan_reg/"},
      {"/data/", "/home/u", "/data/qovan_reg/"},
      {nullptr, "/home/u", "/home/u/.local/share/qovan_reg/"},
      {"", "/home/u/", "/home/u/.local/share/qovan_reg/"},
      {"relative/data", "/home/u", "/home/u/.local/share/qovan_reg/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data != nullptr ? c.data : "(unset)");
    Set("XDG_DATA_HOME", c.data);
    Set("HOME", c.home);
    EXPECT_EQ(pendrel::TL_GetRegistryFolder(), c.folder);
  }
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", nullptr);
  const std::string fromPasswd = pendrel::TL_GetRegistryFolder();
  ASSERT_FALSE(fromPasswd.empty());
  EXPECT_EQ(fromPasswd.front(), '/');
  EXPECT_NE(fromPasswd.rfind("/.local/share/qovan_reg/"), std::string::npos);
  EXPECT_NE(fromPasswd.rfind("/dev/", 0), 0u);
}

TEST_F(TLRegistryFolder, IsMadeWithItsParents) {
  testsupport::TempTree tree;
  Set("XDG_DATA_HOME", tree.Path("deep/er").c_str());
  const std::string folder = pendrel::TL_MakeRegistryFolder();
  EXPECT_EQ(folder, tree.Path("deep/er/qovan_reg/"));
  EXPECT_TRUE(tree.Exists("deep/er/qovan_reg"));
  EXPECT_EQ(pendrel::TL_MakeRegistryFolder(), folder);  // already there

  ASSERT_TRUE(tree.MakeFile("plain", "x"));
  Set("XDG_DATA_HOME", tree.Path("plain").c_str());
  EXPECT_EQ(pendrel::TL_MakeRegistryFolder(), "");
  ASSERT_TRUE(tree.MakeFile("taken/qovan_reg", "x"));
  Set("XDG_DATA_HOME", tree.Path("taken").c_str());
  EXPECT_EQ(pendrel::TL_MakeRegistryFolder(), "");
}

}  // namespace
