#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "file/CFileFindHandle.h"
#include "file/TLFileError.h"
#include "file/TLFileHandle.h"
#include "support/CurrentDirGuard.h"
#include "support/FileFixtures.h"
#include "support/TempTree.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

// Every match of the search, by name.
std::map<std::string, _WIN32_FIND_DATA> Search(const std::string& searchPath) {
  std::map<std::string, _WIN32_FIND_DATA> found;
  _WIN32_FIND_DATA data{};
  void* search = FindFirstFile(searchPath.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    found[data.cFileName] = data;
  } while (FindNextFile(search, &data) != 0);
  EXPECT_EQ(GetLastError(), 0x80020002u);
  EXPECT_NE(FindClose(search), 0);
  return found;
}

std::vector<std::string> NamesOf(const std::map<std::string, _WIN32_FIND_DATA>& found) {
  std::vector<std::string> names;
  for (const auto& entry : found) names.push_back(entry.first);
  return names;
}

}  // namespace

TEST(FindFirstFile, MatchesWholeNamesInAnyCase) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"a.txt", "B.TXT", "a.txt.bak", "c.log", "sub/", "sub/inner.txt"}));
  EXPECT_EQ(NamesOf(Search(tree.Path("*.txt"))), (std::vector<std::string>{"B.TXT", "a.txt"}));
  EXPECT_EQ(NamesOf(Search(tree.Path("?.log"))), (std::vector<std::string>{"c.log"}));
  EXPECT_EQ(NamesOf(Search(tree.Path("SUB"))), (std::vector<std::string>{"sub"}));
}

TEST(FindFirstFile, DotEntriesAreEntriesLikeAnyOther) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"file", ".hidden"}));
  EXPECT_EQ(NamesOf(Search(tree.Path("*"))),
            (std::vector<std::string>{".", "..", ".hidden", "file"}));
  EXPECT_EQ(NamesOf(Search(tree.Path("*.*"))), (std::vector<std::string>{".", "..", ".hidden"}));
}

TEST(FindFirstFile, DescribesEachMatch) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"dir/", "small"}));
  ASSERT_TRUE(testsupport::MakeSparseFile(tree.Path("big"), (5L << 30) + 7));
  ASSERT_EQ(symlink("nowhere", tree.Path("dangling").c_str()), 0);
  auto found = Search(tree.Path("*"));
  ASSERT_EQ(found.size(), 6u);
  EXPECT_EQ(found["dir"].dwFileAttributes, 0x10u);
  EXPECT_EQ(found["small"].dwFileAttributes, 0x80u);
  EXPECT_EQ(found["small"].nFileSizeLow, 5u);  // "small"
  EXPECT_EQ(found["small"].nFileSizeHigh, 0u);
  EXPECT_EQ(found["big"].nFileSizeHigh, 1u);
  EXPECT_EQ(found["big"].nFileSizeLow, (1u << 30) + 7);
  EXPECT_GT(found["big"].ftLastWriteTime, 0);
  EXPECT_EQ(found["dangling"].dwFileAttributes, 0xFFFFFFFFu);
}

TEST(FindFirstFile, NothingToFindGivesInvalidHandleAndNotFound) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"a.txt"}));
  _WIN32_FIND_DATA data{};
  const struct {
    std::string path;
    unsigned int error;
  } cases[] = {
      {tree.Path("*.log"), 0x80020002u},
      {tree.Path("missing/*"), 0x80020002u},
      {tree.Path("a.txt/*"), 0x80020003u},
      {tree.Path(std::string(300, 'x')), 0x80020003u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindFirstFile(c.path.c_str(), &data), INVALID_HANDLE_VALUE) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  EXPECT_EQ(FindNextFile(INVALID_HANDLE_VALUE, &data), 0);
  EXPECT_NE(FindClose(INVALID_HANDLE_VALUE), 0);
  EXPECT_NE(FindClose(nullptr), 0);
}

TEST(FindFirstFile, SearchesTheCurrentDirectoryOrTheRoot) {
  TempTree tree;
  ASSERT_TRUE(tree.Make({"here.txt"}));
  {
    testsupport::CurrentDirGuard guard(tree.root());
    ASSERT_TRUE(guard.changed());
    EXPECT_EQ(NamesOf(Search("*.txt")), (std::vector<std::string>{"here.txt"}));
  }
  auto found = Search("/tm?");
  ASSERT_EQ(found.count("tmp"), 1u);
  EXPECT_EQ(found["tmp"].dwFileAttributes, 0x10u);
}

TEST(CFileFindHandle, SplitsTheSearchPath) {
  TempTree tree;
  CFileFindHandle find;
  EXPECT_EQ(find.m_pDir, nullptr);
  const std::string path = tree.Path("*.dat");
  EXPECT_NE(find.SetSearchFileSpec(path.c_str()), nullptr);
  EXPECT_EQ(std::string(find.m_pszPath), tree.root());
  EXPECT_STREQ(find.m_pszSpec, "*.dat");
  EXPECT_NE(find.SetSearchFileSpec("name"), nullptr);
  EXPECT_STREQ(find.m_pszPath, CURR_PATH);
  EXPECT_STREQ(find.m_pszSpec, "name");
  EXPECT_EQ(find.SetSearchFileSpec(tree.Path("missing/x").c_str()), nullptr);
}
