#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "file/CDiskFile.h"
#include "file/CTLFileObj.h"
#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "support/FaultyFileBase.h"
#include "support/FileObjWithBackend.h"
#include "support/ShareMemStoreGuard.h"
#include "support/SysVShareMem.h"
#include "support/TempTree.h"
#include "util/CTLLangEncode.h"

using namespace pendrel;
using testsupport::FaultyFileBase;
using testsupport::FileObjWithBackend;
using testsupport::TempTree;

namespace {

constexpr char kTen[] = "0123456789";

std::string Content(CTLFileObj& file) {
  const long length = file.GetLength64();
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  const long at = file.GetPosition64();
  file.Seek64(0, 0);
  if (length > 0) file.Read(text.data(), static_cast<int>(length));
  file.Seek64(at, 0);
  return text;
}

// An open file of the given backend holding text at position: disk files live in tree.
void Prepare(CTLFileObj& file, unsigned int backend, const TempTree& tree, const std::string& text, int position) {
  ASSERT_TRUE(tree.MakeFile("file.bin", text));
  ASSERT_EQ(file.Open(tree.Path("file.bin").c_str(), backend), 0);
  ASSERT_EQ(file.Seek(position, 0), position);
}

std::string Pattern(int count) {
  std::string text(static_cast<std::size_t>(count), '\0');
  for (int i = 0; i < count; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>(i * 7 % 251);
  return text;
}

std::unique_ptr<FileObjWithBackend> WithDouble(FaultyFileBase*& backend, const std::string& text) {
  backend = new FaultyFileBase;
  backend->OpenMemFile(const_cast<char*>(text.data()), static_cast<int>(text.size()), 0);
  auto file = std::make_unique<FileObjWithBackend>();
  file->AttachBackend(backend, 0x3000);
  return file;
}

TEST(CTLFileObj, IsRegisteredAndCreatableByName) {
  const TLRuntimeClass* record = TLRuntimeClass::FromName("CTLFileObj");
  ASSERT_EQ(record, CTLFileObj::GetThisClass());
  EXPECT_TRUE(record->IsDerivedFrom(CTLObject::GetThisClass()));
  std::unique_ptr<CTLObject> object(record->CreateObject());
  auto* file = dynamic_cast<CTLFileObj*>(object.get());
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->GetOpenFlags(), 0u);
}

TEST(CTLFileObj, OpenRefusesUnknownSelectorsAndOpenObjects) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("a.txt", "abc"));
  CTLFileObj file;
  EXPECT_EQ(file.Open(tree.Path("a.txt").c_str(), 0x1000), TL_FILE_NOT_SUPPORTED);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(file.Open(tree.Path("a.txt").c_str(), 0x2000), 0);
  EXPECT_EQ(file.Open(tree.Path("b.txt").c_str(), 0x3000), TL_FILE_ALREADY_OPEN);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(std::string(file.GetFilePath()), tree.Path("a.txt"));
  EXPECT_EQ(Content(file), "abc");
}

TEST(CTLFileObj, OpenResolvesPathsBeforeMakingABackend) {
  CTLFileObj memory;
  EXPECT_EQ(memory.Open(nullptr, 0x3000), 0);
  EXPECT_TRUE(memory.IsOpen());
  EXPECT_EQ(std::string(memory.GetFilePath()), "");
  EXPECT_EQ(memory.GetLength(), 0);
  CTLFileObj disk;
  EXPECT_EQ(disk.Open(nullptr, 0x2000), TL_FILE_BAD_PATH);
  EXPECT_FALSE(disk.IsOpen());

  const std::string longPath = "/" + std::string(255, 'x');
  for (unsigned int flags : {0x1000u, 0x2000u, 0x3000u}) {
    CTLFileObj file;
    EXPECT_EQ(file.Open(longPath.c_str(), flags), TL_FILE_BAD_PATH) << flags;
    EXPECT_FALSE(file.IsOpen());
  }
  CTLFileObj almost;
  EXPECT_EQ(almost.Open(("/" + std::string(254, 'x')).c_str(), 0x3000), 0);
}

TEST(CTLFileObj, SharedMemoryFilesHaveAFixedLength) {
  const std::string why = testsupport::SysVShareMemUnavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  testsupport::ShareMemStoreGuard store;
  ASSERT_NE(store.SeedCounter(), 0u);
  TempTree tree;
  CTLFileObj file;
  Prepare(file, 0x4000, tree, kTen, 0);
  EXPECT_EQ(file.GetOpenFlags(), 0x4010u);
  EXPECT_NE(file.IsMemoryFile(), 0);
  EXPECT_EQ(file.SetLength(4, 0), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(file.SetLength64(4, 0), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(file.Insert("ab", 2), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(file.Seek(2, 0), 2);
  EXPECT_EQ(file.MoveData(3, 4, '.'), 0);
  EXPECT_EQ(Content(file).substr(0, 10), "01...23459");
  EXPECT_EQ(file.ReOpen(), 0);
  EXPECT_EQ(file.GetOpenFlags(), 0x4010u);
  EXPECT_EQ(Content(file).substr(0, 10), kTen);
}

TEST(CTLFileObj, ClosedAndReadOnlyFilesRefuseInOrder) {
  TempTree tree;
  CTLFileObj closed;
  CTLFileObj readOnly;
  Prepare(readOnly, 0x2004, tree, kTen, 0);
  char buffer[4];
  struct Case {
    const char* name;
    long (*run)(CTLFileObj&, char*);
    long whenClosed;
    long whenReadOnly;
  } cases[] = {
      {"Write", [](CTLFileObj& f, char*) -> long { return f.Write("ab", 2); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"SetLength", [](CTLFileObj& f, char*) -> long { return f.SetLength(3, 0); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"SetLength64", [](CTLFileObj& f, char*) { return f.SetLength64(3, 0); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"Insert", [](CTLFileObj& f, char*) -> long { return f.Insert("ab", 2); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"MoveData", [](CTLFileObj& f, char*) -> long { return f.MoveData(1, 2, 0); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"Flush", [](CTLFileObj& f, char*) -> long { return f.Flush(); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"CopyFrom", [](CTLFileObj& f, char*) -> long { return f.CopyFrom("/x"); }, TL_FILE_NOT_OPEN, TL_FILE_READ_ONLY},
      {"Read null", [](CTLFileObj& f, char*) -> long { return f.Read(nullptr, 2); }, TL_FILE_NOT_OPEN, TL_FILE_NULL_BUFFER},
      {"Read", [](CTLFileObj& f, char* b) -> long { return f.Read(b, 4); }, TL_FILE_NOT_OPEN, 4},
      {"Seek", [](CTLFileObj& f, char*) -> long { return f.Seek(0, 0); }, TL_FILE_NOT_OPEN, 0},
      {"GetLength", [](CTLFileObj& f, char*) -> long { return f.GetLength(); }, TL_FILE_NOT_OPEN, 10},
      {"GetPosition64", [](CTLFileObj& f, char*) { return f.GetPosition64(); }, TL_FILE_NOT_OPEN, 0},
      {"CopyTo", [](CTLFileObj& f, char*) -> long { return f.CopyTo(""); }, TL_FILE_NOT_OPEN, TL_FILE_BAD_PATH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run(closed, buffer), c.whenClosed) << c.name;
    EXPECT_EQ(c.run(readOnly, buffer), c.whenReadOnly) << c.name;
  }
  EXPECT_EQ(tree.Read("file.bin"), kTen);
  int count = 0;
  EXPECT_EQ(closed.GetCurDataBuffer(count), nullptr);
  EXPECT_EQ(closed.GetDataBuffer(), nullptr);
  TLFileStatus status{};
  EXPECT_EQ(closed.GetStatus(status), TL_FILE_NOT_OPEN);
  EXPECT_EQ(closed.Duplicate(), nullptr);
}

TEST(CTLFileObj, WritesRepeatAndFillOnEveryBackend) {
  for (unsigned int backend : {0x2000u, 0x3000u}) {
    TempTree tree;
    CTLFileObj file;
    Prepare(file, backend, tree, "", 0);
    EXPECT_EQ(file.Write(kTen, 10, 0, 0), 10);
    EXPECT_EQ(file.Write(nullptr, 4, 3, 0x78), 12);
    EXPECT_EQ(Content(file), std::string(kTen) + std::string(12, 'x')) << backend;
    EXPECT_EQ(file.GetPosition(), 22);
    EXPECT_EQ(file.Write(kTen, 2, 3, 1), 6);
    EXPECT_EQ(Content(file).substr(22), "010101");
    EXPECT_EQ(file.Write(kTen, 65536, 65536, 0), TL_FILE_OUT_OF_RANGE);
    EXPECT_EQ(file.GetLength(), 28);
  }
}

TEST(CTLFileObj, InsertsAndDeletesAtThePositionOnEveryBackend) {
  for (unsigned int backend : {0x2000u, 0x3000u}) {
    TempTree tree;
    CTLFileObj file;
    Prepare(file, backend, tree, kTen, 4);
    EXPECT_EQ(file.Insert("ab", 2, 1, 0), 2);
    EXPECT_EQ(Content(file), "0123ab456789") << backend;
    EXPECT_EQ(file.GetPosition(), 6);
    EXPECT_EQ(file.Insert(nullptr, -2, 1, 0), 0);
    EXPECT_EQ(Content(file), kTen) << backend;
    EXPECT_EQ(file.Seek(2, 0), 2);
    EXPECT_EQ(file.Insert(nullptr, 3, 1, '-'), 3);
    EXPECT_EQ(Content(file), "01---23456789");
    EXPECT_EQ(file.Insert("xy", 0), 0);
    EXPECT_EQ(file.SeekToEnd(), 13);
    EXPECT_EQ(file.Insert("!", 1, 2, 0), 2);
    EXPECT_EQ(Content(file), "01---23456789!!");
  }
}

TEST(CTLFileObj, InsertsThatCannotBeMadeMoveNothing) {
  TempTree tree;
  CTLFileObj file;
  Prepare(file, 0x3000, tree, kTen, 4);
  struct Case {
    int length;
    int repeat;
    int code;
  } cases[] = {
      {-5, 1, TL_FILE_MOVE_OUT_OF_RANGE},
      {INT_MAX - 5, 1, TL_FILE_OUT_OF_RANGE},  // the new length would not fit
      {65536, 65536, TL_FILE_OUT_OF_RANGE},
      {-65536, 65536, TL_FILE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file.Insert(nullptr, c.length, c.repeat, '.'), c.code) << c.length;
    EXPECT_EQ(Content(file), kTen);
    EXPECT_EQ(file.GetPosition(), 4);
  }
  char block[10];
  std::memcpy(block, kTen, 10);
  CTLFileObj attached;
  ASSERT_EQ(attached.OpenMemFile(block, 10, -3), 0);
  attached.Seek(4, 0);
  EXPECT_EQ(attached.Insert("ab", 2), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(attached.Insert(nullptr, -2), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(std::string(block, 10), kTen);
}

TEST(CTLFileObj, MovesRangesFromThePositionWithinTheFile) {
  for (unsigned int backend : {0x2000u, 0x3000u}) {
    TempTree tree;
    CTLFileObj file;
    Prepare(file, backend, tree, kTen, 2);
    EXPECT_EQ(file.MoveData(3, 4, 0x2E), 0);
    EXPECT_EQ(Content(file), "01...23459") << backend;
    struct Case {
      int offset;
      long length;
    } refused[] = {{5, 4}, {-3, 4}, {0, 9}, {1, -1}};
    for (const Case& c : refused) {
      file.Seek(2, 0);
      EXPECT_EQ(file.MoveData(c.offset, c.length, 0x2E), TL_FILE_MOVE_OUT_OF_RANGE) << c.offset;
      EXPECT_EQ(Content(file), "01...23459");
    }
    file.Seek(5, 0);
    EXPECT_EQ(file.MoveData(-5, 5, 0), 0);
    EXPECT_EQ(Content(file), std::string("23459\0\0\0\0\0", 10));
  }
}

TEST(CTLFileObj, OpenMemFileModes) {
  char block[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  CTLFileObj source;
  ASSERT_EQ(source.OpenMemFile(const_cast<char*>("other"), 5, 0), 0);
  struct Case {
    int mode;
    void* block;
    std::string content;
    unsigned int flags;
    bool open;
    bool attached;
  } cases[] = {
      {0, block, "abcd", 0x3000, true, false},
      {6, block, std::string("abcd\0\0", 6), 0x3000, true, false},
      {-1, block, "", 0x3000, false, false},
      {-2, nullptr, "other", 0x3000, true, false},
      {-3, block, "abcd", 0x3010, true, true},
      {-4, block, "abcd", 0x3010, true, false},
      {-9, block, "abcd", 0x3000, true, false},
  };
  for (const Case& c : cases) {
    CTLFileObj file;
    if (c.mode == -2) {
      ASSERT_EQ(file.OpenMemFromFile(&source), 0);
    } else {
      ASSERT_EQ(file.OpenMemFile(c.block, 4, c.mode), 0) << c.mode;
    }
    EXPECT_EQ(file.IsOpen() != 0, c.open) << c.mode;
    EXPECT_EQ(file.GetOpenFlags(), c.flags) << c.mode;
    if (c.open) {
      EXPECT_EQ(Content(file), c.content) << c.mode;
    }
    EXPECT_EQ(file.GetDataBuffer() == block, c.attached) << c.mode;
    EXPECT_EQ(file.OpenMemFile(block, 4, 0), c.open ? TL_FILE_ALREADY_OPEN : 0);
  }
  CTLFileObj fromBlock(static_cast<void*>(block), 6);
  EXPECT_EQ(Content(fromBlock), "abcdef");
  EXPECT_EQ(std::string(fromBlock.GetFilePath()), "");
}

TEST(CTLFileObj, DuplicatesAndReopens) {
  TempTree tree;
  CTLFileObj disk;
  Prepare(disk, 0x2001, tree, kTen, 3);
  std::unique_ptr<CTLFileObj> copy(disk.Duplicate());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsOpen());
  EXPECT_EQ(std::string(copy->GetFilePath()), std::string(disk.GetFilePath()));
  EXPECT_EQ(copy->GetOpenFlags(), 0x2001u);
  EXPECT_EQ(copy->ReOpen(), 0);
  EXPECT_EQ(Content(*copy), kTen);
  EXPECT_EQ(copy->GetOpenFlags(), 0x2001u);

  CTLFileObj memory;
  ASSERT_EQ(memory.OpenMemFile(const_cast<char*>(kTen), 10, 0), 0);
  memory.Seek(7, 0);
  std::unique_ptr<CTLFileObj> memoryCopy(memory.Duplicate());
  ASSERT_NE(memoryCopy, nullptr);
  EXPECT_EQ(memoryCopy->GetPosition(), 7);
  EXPECT_EQ(Content(*memoryCopy), kTen);
  EXPECT_NE(memoryCopy->GetDataBuffer(), memory.GetDataBuffer());
  EXPECT_EQ(memory.ReOpen(), TL_FILE_BAD_PATH);
}

TEST(CTLFileObj, LanguageDescriptorLivesUntilClose) {
  TempTree tree;
  CTLFileObj file;
  CTLLangEncode descriptor;
  file.GetLangEncode(descriptor);
  EXPECT_EQ(descriptor.m_nLanguage, 936);
  EXPECT_EQ(descriptor.m_nCodePage, 936);
  Prepare(file, 0x2000, tree, kTen, 0);
  CTLLangEncode utf8;
  utf8.m_nLanguage = 936;
  utf8.m_nCodePage = 65001;
  file.SetLangEncode(&utf8);
  file.GetLangEncode(descriptor);
  EXPECT_EQ(descriptor.m_nCodePage, 65001);
  file.Close();
  file.GetLangEncode(descriptor);
  EXPECT_EQ(descriptor.m_nCodePage, 936);
  EXPECT_EQ(file.GetPosition64(), TL_FILE_NOT_OPEN);
  EXPECT_EQ(std::string(file.GetFilePath()), tree.Path("file.bin"));
}

TEST(CTLFileObj, CopyFromFileCopiesEverythingOrNothing) {
  TempTree tree;
  const std::string big = Pattern(3 * 1048576 + 5);
  ASSERT_TRUE(tree.MakeFile("big.bin", big));
  CTLFileObj source;
  ASSERT_EQ(source.Open(tree.Path("big.bin").c_str(), 0x2004), 0);
  for (unsigned int backend : {0x2000u, 0x3000u}) {
    CTLFileObj target;
    ASSERT_EQ(target.Open(tree.Path("copy" + std::to_string(backend)).c_str(), backend), 0);
    target.Write("old", 3);
    CTLFileObj closed;
    EXPECT_EQ(target.CopyFromFile(&closed), TL_FILE_INVALID_FILE);
    EXPECT_EQ(target.CopyFromFile(nullptr), TL_FILE_INVALID_FILE);
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(target.CopyFromFile(&source), 3145733);
    EXPECT_TRUE(Content(target) == big) << backend;
  }
  CTLFileObj closed;
  EXPECT_EQ(closed.CopyFromFile(&source), TL_FILE_NOT_OPEN);
}

TEST(CTLFileObj, CopyFromFileReportsTheFirstFailedStep) {
  const std::string text = Pattern(2 * 1048576 + 9);
  struct Case {
    const char* name;
    void (*fault)(FaultyFileBase& source, FaultyFileBase& target);
    int code;
  } cases[] = {
      {"short read", [](FaultyFileBase& s, FaultyFileBase&) { s.ShortenRead(2, 1); }, TL_FILE_IO_ERROR},
      {"failed read", [](FaultyFileBase& s, FaultyFileBase&) { s.FailRead(1, TL_FILE_IO_ERROR); }, TL_FILE_IO_ERROR},
      {"short write", [](FaultyFileBase&, FaultyFileBase& t) { t.ShortenWrite(3, 4); }, TL_FILE_DISK_FULL},
      {"failed write", [](FaultyFileBase&, FaultyFileBase& t) { t.FailWrite(1, TL_FILE_LOCK_VIOLATION); }, TL_FILE_LOCK_VIOLATION},
  };
  for (const Case& c : cases) {
    FaultyFileBase* sourceBackend = nullptr;
    FaultyFileBase* targetBackend = nullptr;
    auto source = WithDouble(sourceBackend, text);
    auto target = WithDouble(targetBackend, "");
    c.fault(*sourceBackend, *targetBackend);
    EXPECT_EQ(target->CopyFromFile(source.get()), c.code) << c.name;
  }
  // A target that cannot be emptied is not copied into.
  char block[4] = {'k', 'e', 'e', 'p'};
  CTLFileObj fixed;
  ASSERT_EQ(fixed.OpenMemFile(block, 4, -4), 0);
  FaultyFileBase* backend = nullptr;
  auto source = WithDouble(backend, text);
  EXPECT_EQ(fixed.CopyFromFile(source.get()), TL_FILE_FIXED_LENGTH);
  EXPECT_EQ(Content(fixed), "keep");
  EXPECT_EQ(backend->Reads(), 0);
}

TEST(CTLFileObj, ClonesIntoMemoryAndOntoPaths) {
  TempTree tree;
  CTLFileObj disk;
  Prepare(disk, 0x2000, tree, kTen, 3);
  CTLFileObj* clone = nullptr;
  ASSERT_EQ(disk.CloneToMemFile(clone), 0);
  std::unique_ptr<CTLFileObj> owned(clone);
  EXPECT_NE(clone->IsMemoryFile(), 0);
  EXPECT_EQ(Content(*clone), kTen);
  EXPECT_EQ(disk.GetPosition(), 10);

  CTLFileObj closed;
  clone = reinterpret_cast<CTLFileObj*>(&disk);
  EXPECT_EQ(closed.CloneToMemFile(clone), TL_FILE_INVALID_FILE);
  EXPECT_EQ(clone, nullptr);

  ASSERT_EQ(disk.OpenCloneFile(tree.Path("file.bin").c_str(), clone, 0), 0);
  std::unique_ptr<CTLFileObj> reopened(clone);
  EXPECT_EQ(clone->GetOpenFlags(), 0x2000u);
  EXPECT_EQ(Content(*clone), kTen);
  EXPECT_EQ(disk.OpenCloneFile(tree.Path("missing.bin").c_str(), clone, 0x2001), TL_FILE_FAILED);
  EXPECT_EQ(clone, nullptr);
}

TEST(CTLFileObj, CopiesMemoryFilesToAndFromDisk) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("src.txt", "disk text"));
  CTLFileObj file;
  ASSERT_EQ(file.Open(tree.Path("src.txt").c_str(), 0x3000), 0);
  EXPECT_EQ(Content(file), "disk text");
  file.SeekToEnd();
  file.Write("!", 1);
  EXPECT_EQ(tree.Read("src.txt"), "disk text");  // nothing written back by itself
  EXPECT_EQ(file.CopyTo(""), 0);
  EXPECT_EQ(tree.Read("src.txt"), "disk text!");
  EXPECT_EQ(file.CopyTo(tree.Path("dst.txt").c_str()), 0);
  EXPECT_EQ(tree.Read("dst.txt"), "disk text!");
  ASSERT_TRUE(tree.MakeFile("other.txt", "other"));
  EXPECT_EQ(file.CopyFrom(tree.Path("other.txt").c_str()), 0);
  EXPECT_EQ(Content(file), "other");
}

TEST(CTLFileObj, StatusNamePartsAndStaticOperations) {
  TempTree tree;
  CTLFileObj file;
  ASSERT_TRUE(tree.MakeFile("dir/name.ext", kTen));
  ASSERT_EQ(file.Open(tree.Path("dir/name.ext").c_str(), 0x3000), 0);
  EXPECT_EQ(std::string(file.GetFileDirPath()), tree.Path("dir/"));
  EXPECT_EQ(std::string(file.GetFileName()), "name.ext");
  EXPECT_EQ(std::string(file.GetFileTitle()), "name");
  TLFileStatus status{};
  status.m_wantSize64 = 1;
  EXPECT_EQ(file.GetStatus(status), 0);
  EXPECT_EQ(status.m_size64, 10);
  EXPECT_STREQ(status.m_szFullName, tree.Path("dir/name.ext").c_str());
  EXPECT_EQ(status.m_attribute & 0x10, 0);

  EXPECT_EQ(CTLFileObj::Rename(tree.Path("dir/name.ext").c_str(), tree.Path("dir/new.ext").c_str()), 0);
  TLFileStatus moved{};
  EXPECT_EQ(CTLFileObj::GetStatus(tree.Path("dir/new.ext").c_str(), moved), 0);
  EXPECT_EQ(moved.m_size, 10);
  EXPECT_EQ(CTLFileObj::Remove(tree.Path("dir/new.ext").c_str()), 0);
  EXPECT_FALSE(tree.Exists("dir/new.ext"));
  EXPECT_EQ(CTLFileObj::GetStatus(tree.Path("dir/new.ext").c_str(), moved), TL_FILE_NOT_FOUND);
}

}  // namespace
