#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ForkRunner.h"
#include "support/ShareMemStoreGuard.h"
#include "support/TempTree.h"
#include "util/xml/TLRegistryFolder.h"
#include "util/xml/registryapi.h"

namespace {

constexpr char kPath[] = "Software/QovanSoft/pendrel/sharememory";
void* const kUser = pendrel::TL_REG_CURRENT_USER;

std::vector<std::string> FolderEntries() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(pendrel::TL_GetRegistryFolder(), ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The key's file (the only file of the folder in these tests), relative to the temporary home.
std::string KeyFile() {
  const std::vector<std::string> names = FolderEntries();
  return names.size() == 1 ? "qovan_reg/" + names[0] : std::string();
}

class CTLRegistry : public ::testing::Test {
 protected:
  // Points the registry folder at a temporary one.
  testsupport::ShareMemStoreGuard store_;
};

TEST_F(CTLRegistry, FlushedValueIsReadByAProcessThatOpensTheKeyAfterwards) {
  const auto child = testsupport::RunInChild([] {
    pendrel::CTLRegistry key;
    if (key.OpenKey(kUser, kPath, 1) != 0) return 1;
    if (key.SetDWORD("flushed", 1025) != 0 || key.FlushKey() != 0) return 2;
    return key.SetDWORD("kept back", 7);  // never flushed
  });
  ASSERT_EQ(child.ExitCode(), 0);

  pendrel::CTLRegistry key;
  ASSERT_EQ(key.OpenKey(kUser, kPath, 0), 0);
  unsigned int value = 0;
  EXPECT_EQ(key.GetDWORD("flushed", value), 0);
  EXPECT_EQ(value, 1025u);
  value = 99;
  EXPECT_EQ(key.GetDWORD("kept back", value), pendrel::TL_REG_FAILED);
  EXPECT_EQ(value, 99u);
}

TEST_F(CTLRegistry, RefusesWithoutAnOpenKey) {
  pendrel::CTLRegistry key;
  unsigned int value = 5;
  EXPECT_EQ(key.GetDWORD("a", value), pendrel::TL_REG_NOT_FOUND);
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(key.SetDWORD("a", 1), pendrel::TL_REG_NOT_FOUND);
  EXPECT_EQ(key.FlushKey(), 0);

  struct Case {
    void* root;
    const char* path;
    unsigned int flags;
    int result;
  };
  const Case cases[] = {
      {kUser, kPath, 0, pendrel::TL_REG_NOT_FOUND},  // missing, not created
      {kUser, "", 1, pendrel::TL_REG_FAILED},
      {kUser, nullptr, 1, pendrel::TL_REG_FAILED},
      {reinterpret_cast<void*>(0x12345678ul), kPath, 1, pendrel::TL_REG_NOT_FOUND},
      {reinterpret_cast<void*>(0x80001000ul), kPath, 1, pendrel::TL_REG_NOT_FOUND},
      {&value, kPath, 1, pendrel::TL_REG_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
    EXPECT_EQ(key.OpenKey(c.root, c.path, c.flags), c.result);
    EXPECT_EQ(key.SetDWORD("a", 1), pendrel::TL_REG_NOT_FOUND);  // no key left open
  }
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(CTLRegistry, CreatedKeyIsWrittenOnlyByFlushThroughARename) {
  pendrel::CTLRegistry key;
  ASSERT_EQ(key.OpenKey(kUser, kPath, 1), 0);
  EXPECT_TRUE(FolderEntries().empty());
  ASSERT_EQ(key.FlushKey(), 0);
  const std::string file = KeyFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(store_.home().Read(file), "");

  ASSERT_EQ(key.SetDWORD("__alloc_key__", 1024), 0);
  EXPECT_EQ(store_.home().Read(file), "");
  ASSERT_EQ(key.FlushKey(), 0);
  EXPECT_EQ(store_.home().Read(file), "__alloc_key__=1024\n");
  EXPECT_EQ(FolderEntries().size(), 1u);  // no temporary file left behind

  struct stat status;
  ASSERT_EQ(stat(pendrel::TL_GetRegistryFolder().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(CTLRegistry, ValueNamesRoundTripWhateverTheyHold) {
  const std::vector<std::string> names = {
      "", "plain", "with=equals", "100%", "line\nbreak", "tab\there", "/dev/shm/sm_mem_3",
      "\xc4\xda\xb4\xe6", "%41"};
  {
    pendrel::CTLRegistry key;
    ASSERT_EQ(key.OpenKey(kUser, kPath, 1), 0);
    unsigned int value = 1;
    for (const std::string& name : names) ASSERT_EQ(key.SetDWORD(name.c_str(), value++), 0);
    ASSERT_EQ(key.SetDWORD("plain", 0xFFFFFFFFu), 0);  // replaces
    ASSERT_EQ(key.FlushKey(), 0);
  }
  pendrel::CTLRegistry key;
  ASSERT_EQ(key.OpenKey(kUser, kPath, 0), 0);
  unsigned int expected = 1;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    unsigned int value = 0;
    EXPECT_EQ(key.GetDWORD(name.c_str(), value), 0);
    EXPECT_EQ(value, name == "plain" ? 0xFFFFFFFFu : expected);
    ++expected;
  }
  unsigned int value = 0;
  EXPECT_EQ(key.GetDWORD(nullptr, value), 0);  // null names the "" value
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(key.GetDWORD("A", value), pendrel::TL_REG_FAILED);
}

TEST_F(CTLRegistry, DamagedFileIsRefusedAndKept) {
  {
    pendrel::CTLRegistry key;
    ASSERT_EQ(key.OpenKey(kUser, kPath, 1), 0);
    ASSERT_EQ(key.FlushKey(), 0);
  }
  const std::string file = KeyFile();
  ASSERT_FALSE(file.empty());
  const char* const damaged[] = {
      "a=1",                   // cut before its line end
      "a\n",                   // no value
      "a=\n",                  // empty value
      "a=x\n",                 // not a number
      "a=-1\n",                // not a number
      "a=4294967296\n",        // too large
      "a=1\na=2\n",            // one name twice
      "%zz=1\n",               // bad escape
      "%4=1\n",                // cut escape
  };
  for (const char* content : damaged) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(store_.home().MakeFile(file, content));
    pendrel::CTLRegistry key;
    EXPECT_EQ(key.OpenKey(kUser, kPath, 1), pendrel::TL_REG_FAILED);
    EXPECT_EQ(key.SetDWORD("a", 1), pendrel::TL_REG_NOT_FOUND);
    EXPECT_EQ(key.FlushKey(), 0);
    EXPECT_EQ(store_.home().Read(file), content);
  }
}

TEST_F(CTLRegistry, KeysOfDifferentPathsAndRootsKeepToTheirOwnFiles) {
  const struct {
    void* root;
    const char* path;
  } keys[] = {
      {kUser, "a/b"},
      {kUser, "a%2Fb"},
      {kUser, "a.b"},
      {kUser, "../../escape"},
      {reinterpret_cast<void*>(0x80000002ul), "a/b"},
  };
  unsigned int value = 1;
  for (const auto& k : keys) {
    pendrel::CTLRegistry key;
    ASSERT_EQ(key.OpenKey(k.root, k.path, 1), 0);
    ASSERT_EQ(key.SetDWORD("v", value++), 0);
    ASSERT_EQ(key.FlushKey(), 0);
  }
  EXPECT_EQ(FolderEntries().size(), std::size(keys));
  value = 1;
  for (const auto& k : keys) {
    SCOPED_TRACE(k.path);
    pendrel::CTLRegistry key;
    ASSERT_EQ(key.OpenKey(k.root, k.path, 0), 0);
    unsigned int read = 0;
    EXPECT_EQ(key.GetDWORD("v", read), 0);
    EXPECT_EQ(read, value++);
  }
  // Root handles above 0x80000003 share the first root's files.
  pendrel::CTLRegistry shared;
  EXPECT_EQ(shared.OpenKey(reinterpret_cast<void*>(0x80000100ul), "a/b", 0), pendrel::TL_REG_NOT_FOUND);
  pendrel::CTLRegistry first;
  ASSERT_EQ(first.OpenKey(reinterpret_cast<void*>(0x80000000ul), "a/b", 1), 0);
  ASSERT_EQ(first.FlushKey(), 0);
  EXPECT_EQ(shared.OpenKey(reinterpret_cast<void*>(0x80000100ul), "a/b", 0), 0);
}

}  // namespace
