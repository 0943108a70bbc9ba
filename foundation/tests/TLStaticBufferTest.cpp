#include "util/TLStaticBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "util/CTLStaticBuffer.h"
#include "util/CTLStaticBufferStruct.h"
#include "file/CTLFileObj.h"
#include "support/FaultyFileBase.h"
#include "support/FileObjWithBackend.h"
#include "support/TempTree.h"

using namespace pendrel;

TEST(TLStaticBuffer, AppendStringGrowsToExactlyTheTerminatedLength) {
  TLStaticBuffer buffer;
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_STREQ(buffer.GetString(), "");
  buffer.AppendString("abc");
  EXPECT_EQ(buffer.GetLength(), 3);
  EXPECT_EQ(buffer.m_nCapacity, 4);
  EXPECT_EQ(buffer.GetBuffer()[3], 0);
  buffer.AppendString("de");
  EXPECT_EQ(buffer.GetLength(), 5);
  EXPECT_EQ(buffer.m_nCapacity, 6);
  EXPECT_STREQ(buffer.GetString(), "abcde");
  buffer.AppendString("xyz", 1);
  EXPECT_STREQ(buffer.GetString(), "abcdex");
  buffer.Release();
  EXPECT_TRUE(buffer.IsEmpty());
  EXPECT_EQ(buffer.m_nCapacity, 0);
}

TEST(TLStaticBuffer, AllocKeepsOrDropsContentsByCapacity) {
  TLStaticBuffer buffer;
  buffer.AppendBuffer("12345678", 8);
  buffer.Alloc(4);
  EXPECT_EQ(buffer.GetLength(), 4);
  EXPECT_EQ(std::string(buffer.GetBuffer(), 4), "1234");
  buffer.Alloc(10);
  EXPECT_EQ(buffer.m_nCapacity, 10);
  EXPECT_EQ(std::string(buffer.GetBuffer(), 10), std::string(10, '\0'));
  EXPECT_TRUE(buffer.Assign(3, 'z'));
  EXPECT_EQ(std::string(buffer.GetBuffer(), 3), "zzz");
  EXPECT_FALSE(buffer.Assign(0, 'z'));
  buffer.SetLength(5);
  EXPECT_EQ(buffer.m_nCapacity, 5);
  buffer.Release();
}

TEST(TLStaticBuffer, CloneCopiesAnotherAndIgnoresItself) {
  TLStaticBuffer a;
  a.AppendString("text");
  a.Clone(a);
  EXPECT_STREQ(a.GetString(), "text");
  TLStaticBuffer b;
  b.AppendString("old");
  b.Clone(a);
  EXPECT_EQ(b.GetLength(), 4);
  EXPECT_EQ(std::string(b.GetBuffer(), 4), "text");
  a.Release();
  b.Release();
}

TEST(TLStaticBuffer, RefusesToGrowPastItsSixteenBitLimit) {
  TLStaticBuffer buffer;
  const std::string big(65000, 'b');
  buffer.AppendBuffer(big.data(), 65000);
  EXPECT_EQ(buffer.AppendBuffer("x", 600), nullptr);
  EXPECT_EQ(buffer.GetLength(), 65000);
  buffer.Release();
}

TEST(CTLStaticBufferStruct, AppendStringStoresItsCapacityInFront) {
  CTLStaticBuffer owner;
  CTLStaticBufferStruct& buffer = owner.Get();
  EXPECT_TRUE(buffer.IsEmpty());
  buffer.AppendString("abc");
  EXPECT_EQ(buffer.GetLength(), 3u);
  EXPECT_EQ(buffer.GetCapacity(), 4u);
  EXPECT_STREQ(buffer.GetString(), "abc");
  buffer.AppendBuffer("defg", 4);
  EXPECT_EQ(buffer.GetLength(), 7u);
  EXPECT_EQ(buffer.GetCapacity(), 7u);
  EXPECT_STREQ(buffer.GetString(), "abcdefg");  // the byte behind the capacity is zero
}

TEST(CTLStaticBufferStruct, ClonesAttachesAndDetaches) {
  CTLStaticBuffer a;
  CTLStaticBuffer b;
  a.Get().AppendString("shared");
  b.Get().Clone(a.Get());
  EXPECT_STREQ(b.Get().GetString(), "shared");
  b.Get().Clone(b.Get());
  EXPECT_STREQ(b.Get().GetString(), "shared");

  char* data = a.Get().GetBuffer();
  const unsigned long length = a.Get().GetLength();
  a.Get().Detach();
  EXPECT_EQ(a.Get().GetBuffer(), nullptr);
  b.Get().Attach(data, length);
  EXPECT_STREQ(b.Get().GetString(), "shared");
  EXPECT_EQ(b.Get().GetCapacity(), 7u);

  EXPECT_TRUE(a.Get().Assign(4, 'q'));
  EXPECT_STREQ(a.Get().GetString(), "qqqq");
  a.Get().Release();
  EXPECT_FALSE(a.Get().Assign(0, 'q'));
  EXPECT_EQ(a.Get().AppendBuffer("x", 0), nullptr);
}

TEST(CTLStaticBufferStruct, FromFileReplacesTheContentOnlyWithAWholeFile) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("a.bin", std::string("ab\0cd", 5)));
  ASSERT_TRUE(tree.MakeFile("empty.bin", ""));
  CTLStaticBufferStruct buffer;
  ASSERT_NE(buffer.AppendString("before"), nullptr);
  for (const std::string& path : {tree.Path("missing.bin"), tree.Path("empty.bin"), tree.root(), std::string()}) {
    EXPECT_FALSE(buffer.FromFile(path.c_str())) << path;
    EXPECT_EQ(std::string(buffer.GetString(), buffer.GetLength()), "before");
  }
  EXPECT_TRUE(buffer.FromFile(tree.Path("a.bin").c_str()));
  EXPECT_EQ(std::string(buffer.GetBuffer(), buffer.GetLength()), std::string("ab\0cd", 5));
  EXPECT_EQ(buffer.GetBuffer()[5], '\0');

  // A failed read keeps what the buffer had.
  auto* backend = new testsupport::FaultyFileBase;
  backend->OpenMemFile(const_cast<char*>("0123456789"), 10, 0);
  backend->FailRead(1, static_cast<int>(0x8002000Au));
  testsupport::FileObjWithBackend file;
  file.AttachBackend(backend, 0x3000);
  EXPECT_FALSE(buffer.ReadWhole(file));
  EXPECT_EQ(std::string(buffer.GetBuffer(), buffer.GetLength()), std::string("ab\0cd", 5));
  file.SeekToEnd();
  EXPECT_TRUE(buffer.ReadWhole(file));
  EXPECT_EQ(std::string(buffer.GetBuffer(), buffer.GetLength()), "0123456789");
  buffer.Release();
}
