/*
 * Tests CTLLoadDll, which loads a shared library and caches symbol addresses by name, against the
 * module named by PENDREL_TEST_MODULE. CountingLoadDll overrides LookUpSymbol to count the lookups
 * that reach the loader, so each test can tell cached answers from fresh ones. Call runs a
 * resolved symbol as an int function and returns -1 for null. The last test covers the plain
 * TL_LoadLibrary functions.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/CTLLoadDll.h"
#include "util/TLLoadLibrary.h"

using namespace pendrel;

namespace {

constexpr const char* kModule = PENDREL_TEST_MODULE;
constexpr const char* kPrefixName = "abcdefghijklmnopqrstuvwxyz01234";  // 31 characters
// Shares all 31 characters of kPrefixName but names another function.
constexpr const char* kLongName = "abcdefghijklmnopqrstuvwxyz01234_tail";

using Function = int (*)();

// Counts the questions that reach the loader.
class CountingLoadDll : public CTLLoadDll {
 public:
  using CTLLoadDll::CTLLoadDll;
  int lookUps = 0;

 protected:
  void* LookUpSymbol(const char* name) override {
    ++lookUps;
    return CTLLoadDll::LookUpSymbol(name);
  }
};

int Call(void* address) { return address != nullptr ? reinterpret_cast<Function>(address)() : -1; }

}  // namespace

TEST(CTLLoadDll, ServesASecondLookUpOfANameFromTheCache) {
  CountingLoadDll library(kModule);
  void* first = library.GetProcAddress("short_fn");
  ASSERT_NE(first, nullptr);
  // The second call is answered from the cache, so the loader is asked once.
  EXPECT_EQ(library.GetProcAddress("short_fn"), first);
  EXPECT_EQ(library.lookUps, 1);
  EXPECT_EQ(Call(first), 1);
}

TEST(CTLLoadDll, ResolvesNamesLongerThan31CharactersThroughTheLoaderEveryTime) {
  ASSERT_EQ(std::string(kPrefixName).size(), 31u);
  CountingLoadDll library(kModule);
  // 31 characters is the longest name cached. The longer name shares those 31 characters but
  // resolves to another function, so it is never served from that cache entry and reaches the
  // loader on each call.
  EXPECT_EQ(Call(library.GetProcAddress(kPrefixName)), 2);
  EXPECT_EQ(Call(library.GetProcAddress(kLongName)), 3);
  EXPECT_EQ(Call(library.GetProcAddress(kLongName)), 3);
  EXPECT_EQ(Call(library.GetProcAddress(kPrefixName)), 2);
  EXPECT_EQ(library.lookUps, 3) << "the 31-character name once, the longer one twice";
}

TEST(CTLLoadDll, AMissingSymbolIsNullAndNotCached) {
  CountingLoadDll library(kModule);
  // A missing symbol is not cached, so both calls reach the loader.
  EXPECT_EQ(library.GetProcAddress("no_such_symbol"), nullptr);
  EXPECT_EQ(library.GetProcAddress("no_such_symbol"), nullptr);
  EXPECT_EQ(library.lookUps, 2);
  // Empty and null names return null without asking the loader.
  EXPECT_EQ(library.GetProcAddress(""), nullptr);
  EXPECT_EQ(library.GetProcAddress(nullptr), nullptr);
  EXPECT_EQ(library.lookUps, 2);
}

TEST(CTLLoadDll, LoadingNothingOrAMissingLibraryUnloadsThePreviousOne) {
  CountingLoadDll library;
  EXPECT_EQ(library.GetProcAddress("short_fn"), nullptr);
  ASSERT_EQ(library.LoadLibrary(kModule), 0);
  ASSERT_NE(library.GetProcAddress("short_fn"), nullptr);
  // An empty name fails, and it still drops the library loaded before along with its cache.
  EXPECT_EQ(library.LoadLibrary(""), -1);
  EXPECT_EQ(library.GetProcAddress("short_fn"), nullptr) << "cache emptied, library gone";
  EXPECT_EQ(library.LoadLibrary("/nonexistent/libnothing.so"), -1);
  ASSERT_EQ(library.LoadLibrary(kModule), 0);
  EXPECT_EQ(library.FreeLibrary(), 0);
  EXPECT_EQ(library.GetProcAddress("short_fn"), nullptr);
}

TEST(TL_LoadLibrary, LoadsResolvesAndUnloads) {
  void* handle = TL_LoadLibrary(kModule, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Call(TL_GetProcAddress(handle, "short_fn")), 1);
  EXPECT_EQ(TL_GetProcAddress(handle, "no_such_symbol"), nullptr);
  EXPECT_EQ(TL_FreeLibrary(handle), 0);
  EXPECT_EQ(TL_LoadLibrary("/nonexistent/libnothing.so", 0), nullptr);
  // Freeing a null handle reports failure with a nonzero result.
  EXPECT_NE(TL_FreeLibrary(nullptr), 0);
}
