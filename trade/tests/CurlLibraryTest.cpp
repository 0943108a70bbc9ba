#include <gtest/gtest.h>

#include <string>

#include "clientinterface/CurlLibrary.h"

namespace {

TEST(CurlLibrary, TheProcessLibraryLoadsWithEveryFunction) {
  const ::CurlLibrary* curl = ::CurlLibrary::Get();
  ASSERT_NE(curl, nullptr) << ::CurlLibrary::LoadError();
  EXPECT_TRUE(::CurlLibrary::LoadError().empty());
  EXPECT_EQ(curl, ::CurlLibrary::Get());
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
  ASSERT_NE(curl->easy_option_by_id(CURLOPT_URL), nullptr);
  EXPECT_EQ(curl->easy_option_by_id(CURLOPT_URL)->type, CURLOT_STRING);
}

// A file that is missing, or that is some other library, is refused with the reason and leaves
// no function bound.
TEST(CurlLibrary, AFileThatIsNotLibcurlIsRefusedWithTheReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{"libqovan-no-such-library.so", "libqovan-no-such-library.so"},
                        Case{"libz.so.1", "libz.so.1 has no curl_global_init"}}) {
    ::CurlLibrary library;
    std::string error;
    EXPECT_FALSE(library.Open(c.file, error)) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(library.easy_init, nullptr) << c.file;
  }
}

}  // namespace
