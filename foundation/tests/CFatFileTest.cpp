// The "fh1.0" container: format, saves, growth, removal, reading, names, patches, the structure
// check, and saves that fail part way.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "file/CFatFile.h"
#include "file/TLFileError.h"
#include "support/FaultyFileBase.h"
#include "support/FileObjWithBackend.h"
#include "support/TempTree.h"
#include "util/CTLSmartBuffer.h"

using pendrel::CFatFile;
using pendrel::CString;
using pendrel::CTLFileObj;
using pendrel::CTLSmartBuffer;
using pendrel::FatDefaultSize;
using pendrel::TLFatReader;
using pendrel::TLFatVisitor;
using testsupport::FaultyFileBase;
using testsupport::FileObjWithBackend;
using testsupport::TempTree;

namespace {

// The container is a 12-byte head, 1024 clusters of 1024 bytes, a 6-byte map entry per cluster, a
// 2-byte entry count and 1000 entries of 72 bytes: 12 + 1048576 + 6144 + 2 + 72000 = 1126734.
constexpr long kDefaultLength = 1126734;
// Offset of the cluster map, right after the head and the cluster area.
constexpr long kDefaultMap = 12 + 1024L * 1024;

// Exposes the timed save and the backend seam of the container to the tests.
class TestFat : public CFatFile {
 public:
  using CFatFile::CFatFile;
  int SaveAt(const std::string& name, const std::string& data, int modifyTime) {
    pendrel::CFuncReadFromBuffer reader(data.data());
    // Feeds the data through a buffer reader into _SaveToFile, so a test chooses the modify time
    // that the entry records.
    return _SaveToFile(reader.Reader(), static_cast<int>(data.size()), name.c_str(), modifyTime);
  }
  // Reads the container that the backend holds, as an open would.
  int AttachBackend(pendrel::CFileBase* backend, unsigned int flags) {
    Close();
    ResetBackend(backend);
    // The flags are set before ReadFileInfo so the parse sees the mode the test chose.
    m_nOpenFlags = flags;
    return ReadFileInfo();
  }
};

// Records every visitor call; answers from a script.
class Visitor {
 public:
  int stopAt = -1;      // the call (0-based) that answers -1
  int answer = 0;       // otherwise
  std::vector<std::string> names;
  std::vector<int> values;
  int Visit(const char* name, int value) {
    names.emplace_back(name);
    values.push_back(value);
    // This call's index is size - 1, and only the call numbered stopAt gets -1.
    return static_cast<int>(names.size()) - 1 == stopAt ? -1 : answer;
  }
  // The delegate calls Visit on this very object, so names and values collect here.
  TLFatVisitor Delegate() { return TLFatVisitor(this, &Visitor::Visit); }
};

std::string Pattern(std::size_t size, int seed = 1) {
  std::string bytes(size, '\0');
  // Bytes step by 31 from an offset set by the seed, so containers saved with different seeds
  // differ and a stale copy shows.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + seed * 7) & 0xFF);
  return bytes;
}

std::string Image(CTLFileObj& file) {
  // Copies GetLength bytes from the file's data buffer.
  return std::string(static_cast<const char*>(file.GetDataBuffer()), static_cast<std::size_t>(file.GetLength()));
}

unsigned int U16(const std::string& image, long at) {
  // Little-endian 16-bit read at offset at.
  return static_cast<unsigned char>(image[at]) | (static_cast<unsigned char>(image[at + 1]) << 8);
}

int I32(const std::string& image, long at) {
  unsigned int value = 0;
  // Little-endian 32-bit read: bytes at+3 down to at are shifted in, then the result is taken as
  // signed.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(image[at + i]);
  return static_cast<int>(value);
}

void PutU16(std::string& image, long at, unsigned int value) {
  image[at] = static_cast<char>(value & 0xFF);
  image[at + 1] = static_cast<char>(value >> 8);
}

void PutI32(std::string& image, long at, int value) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<char>((static_cast<unsigned int>(value) >> (8 * i)) & 0xFF);
}

struct MapSlot {
  unsigned int used;
  int next;
};

// Map entry of a cluster (1-based) in a container of N clusters of S bytes.
MapSlot MapOf(const std::string& image, int cluster, long clusters = 1024, long size = 1024) {
  // Map entries follow the 12-byte head and the cluster area, 6 bytes each: a 16-bit count of used
  // bytes, then a 32-bit next link, where 0 ends the chain.
  const long at = 12 + clusters * size + 6L * (cluster - 1);
  return {U16(image, at), I32(image, at + 2)};
}

// Entries follow the map and the 2-byte entry count, 72 bytes each; the name starts the entry, the
// first cluster is at +64 and the length at +68.
long EntryAt(int slot, long clusters = 1024, long size = 1024) { return 12 + clusters * (size + 6) + 2 + 72L * slot; }

std::string Read(CFatFile& fat, const char* name) {
  CTLSmartBuffer out;
  // "<absent>" stands for any failed GetFile, so a test can compare it like content.
  if (fat.GetFile(name, out) != 0) return "<absent>";
  int length = 0;
  const char* data = out.GetDataBuffer(length);
  return std::string(data, static_cast<std::size_t>(length));
}

int SlotOf(CFatFile& fat, const char* name) {
  // Stays -1 unless FindFile writes a slot through the third argument.
  int slot = -1;
  fat.FindFile(name, nullptr, &slot);
  return slot;
}

// A new default container in memory.
void OpenNew(CFatFile& fat) { ASSERT_EQ(fat.Open(nullptr, pendrel::TL_FILE_MEMORY), 0); }

void Reopen(CFatFile& from, CFatFile& to) {
  // Parsing the byte image into a second container makes every table come back from bytes, as a
  // load from disk does.
  std::string image = Image(from);
  ASSERT_EQ(to.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), 0);
}

}  // namespace

TEST(CFatFile, AnEmptyFileBecomesANewDefaultContainerUnlessReadOnly) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("new.fat", ""));
  CFatFile fat(1024);
  // An existing empty file opened writable is formatted as the default container of kDefaultLength
  // bytes.
  ASSERT_EQ(fat.Open(tree.Path("new.fat").c_str(), 0x2000), 0);
  EXPECT_EQ(fat.GetLength64(), kDefaultLength);
  fat.Close();

  const std::string image = tree.Read("new.fat");
  ASSERT_EQ(static_cast<long>(image.size()), kDefaultLength);
  EXPECT_EQ(image.substr(0, 12), std::string("fh1.0\0\x0c\0\0\x04\0\x04", 12));
  // The whole map is zero, and the first nonzero byte after it is the entry count of 1000.
  EXPECT_EQ(image.find_first_not_of('\0', kDefaultMap), kDefaultMap + 6144) << "map not zero";
  EXPECT_EQ(U16(image, kDefaultMap + 6144), 1000u);
  EXPECT_EQ(image.find_first_not_of('\0', kDefaultMap + 6146), std::string::npos) << "entries not zero";
  struct stat status {};
  ASSERT_EQ(stat(tree.Path("new.fat").c_str(), &status), 0);
  // Fewer than half the bytes are allocated on disk, so the cluster area was left as a hole rather
  // than written out.
  EXPECT_LT(static_cast<long>(status.st_blocks) * 512, kDefaultLength / 2) << "the cluster area was written";

  ASSERT_TRUE(tree.MakeFile("empty.fat", ""));
  // A read-only open cannot format, so an empty file is refused and nothing stays open.
  EXPECT_EQ(fat.Open(tree.Path("empty.fat").c_str(), 0x2004), pendrel::TL_FILE_READ_ONLY);
  EXPECT_FALSE(fat.IsOpen());
}

TEST(CFatFile, TagsDecideWhetherAFileOpensAndWhetherItIsCurrent) {
  CFatFile made;
  OpenNew(made);
  std::string image = Image(made);
  image.replace(0, 2, "xh");
  CFatFile foreign;
  // With the first two tag bytes changed, the image is foreign and the open fails with
  // TL_FAT_BAD_HEAD.
  EXPECT_EQ(foreign.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), pendrel::TL_FAT_BAD_HEAD);
  EXPECT_FALSE(foreign.IsOpen());

  // Another version tag still opens but is not current, and SetCurrentVersion rewrites the six tag
  // bytes in the image.
  image.replace(0, 5, "fh0.9");
  CFatFile older;
  ASSERT_EQ(older.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), 0);
  EXPECT_EQ(older.IsCurrentVersion(), 0);
  older.SetCurrentVersion();
  EXPECT_EQ(older.IsCurrentVersion(), 1);
  EXPECT_EQ(Image(older).substr(0, 6), std::string("fh1.0\0", 6));
}

TEST(CFatFile, DamagedHeadsAreRefusedBeforeTheTablesAreRead) {
  CFatFile made;
  OpenNew(made);
  const std::string good = Image(made);
  struct Case {
    const char* name;
    std::string image;
    int code;
  };
  // Offsets 8 and 10 hold the 16-bit cluster size and cluster count; U16 at offset 10 reads 2048
  // after growth elsewhere.
  std::string zeroSize = good;
  PutU16(zeroSize, 8, 0);
  std::string zeroCount = good;
  PutU16(zeroCount, 10, 0);
  // 65535 x 65535 bytes of clusters lie far past a 100-byte image, so the map cannot be there.
  std::string hugeArea = good.substr(0, 100);
  PutU16(hugeArea, 8, 65535);
  PutU16(hugeArea, 10, 65535);
  std::string manyEntries = good;
  // An entry count of 60000 needs 72 x 60000 bytes of index, more than the image holds.
  PutU16(manyEntries, kDefaultMap + 6144, 60000);
  // Each cut lands in a later section and yields that section's code; kDefaultMap + 6145 leaves
  // only one of the count's two bytes.
  const std::vector<Case> cases{
      {"short head", good.substr(0, 7), pendrel::TL_FAT_BAD_HEAD},
      {"cluster size 0", zeroSize, pendrel::TL_FAT_BAD_HEAD},
      {"cluster count 0", zeroCount, pendrel::TL_FAT_BAD_HEAD},
      {"area past the end", hugeArea, pendrel::TL_FAT_SHORT_MAP},
      {"cut inside the map", good.substr(0, kDefaultMap + 100), pendrel::TL_FAT_SHORT_MAP},
      {"cut before the count", good.substr(0, kDefaultMap + 6145), pendrel::TL_FAT_NO_COUNT},
      {"cut inside the index", good.substr(0, good.size() - 1), pendrel::TL_FAT_SHORT_INDEX},
      {"count past the end", manyEntries, pendrel::TL_FAT_SHORT_INDEX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string image = c.image;
    CFatFile fat;
    EXPECT_EQ(fat.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), c.code);
    EXPECT_FALSE(fat.IsOpen());
    // A refused open leaves no index behind.
    EXPECT_EQ(fat.GetIndexAmount(), 0);
  }
}

TEST(CFatFile, ASaveChainsFullClustersAndAResaveSwitchesBeforeFreeing) {
  CFatFile fat;
  OpenNew(fat);
  const std::string first = Pattern(2500);
  ASSERT_EQ(fat.SaveFile(first.data(), 2500, "config"), 0);
  std::string image = Image(fat);
  // 2500 bytes fill clusters 1 and 2 with 1024 each and put the remaining 452 in cluster 3, whose
  // next link 0 ends the chain.
  EXPECT_EQ(MapOf(image, 1).used, 1024u);
  EXPECT_EQ(MapOf(image, 1).next, 2);
  EXPECT_EQ(MapOf(image, 2).used, 1024u);
  EXPECT_EQ(MapOf(image, 2).next, 3);
  EXPECT_EQ(MapOf(image, 3).used, 452u);
  EXPECT_EQ(MapOf(image, 3).next, 0);
  EXPECT_EQ(image.substr(EntryAt(0), 7), std::string("config\0", 7));
  EXPECT_EQ(I32(image, EntryAt(0) + 64), 1);
  EXPECT_EQ(I32(image, EntryAt(0) + 68), 2500);
  // Cluster 1 starts right after the 12-byte head, so the saved bytes sit there in order.
  EXPECT_EQ(image.substr(12, 2500), first);

  const std::string second = Pattern(100, 2);
  ASSERT_EQ(fat.SaveFile(second.data(), 100, "config"), 0);
  image = Image(fat);
  // The resave goes to fresh cluster 4 and the entry points there, and only afterwards are
  // clusters 1 to 3 freed, so the old chain stays whole until the switch.
  EXPECT_EQ(I32(image, EntryAt(0) + 64), 4);
  EXPECT_EQ(MapOf(image, 4).used, 100u);
  for (int cluster = 1; cluster <= 3; ++cluster) EXPECT_EQ(MapOf(image, cluster).used, 0u) << cluster;
  EXPECT_EQ(Read(fat, "config"), second);

  // A zero length or null data is refused, and the saved content stays.
  EXPECT_EQ(fat.SaveFile(second.data(), 0, "config"), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(fat.SaveFile(nullptr, 5, "config"), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(Read(fat, "config"), second);
}

TEST(CFatFile, TheClusterAreaGrowsByItsStepAndEverythingReadsBackAfterReopening) {
  TempTree tree;
  const std::string path = tree.Path("grow.fat");
  const std::string big = Pattern(1024 * 1024, 3);
  {
    CFatFile fat;
    ASSERT_EQ(fat.Open(path.c_str(), 0x2000), 0);
    ASSERT_EQ(fat.SaveFile(big.data(), static_cast<int>(big.size()), "big"), 0);
    ASSERT_EQ(fat.SaveFile("tail", 4, "small"), 0);
  }
  const std::string image = tree.Read("grow.fat");
  // The 1 MiB file fills all 1024 clusters, so "small" needs cluster 1025 and the area grows to
  // 2048.
  EXPECT_EQ(U16(image, 10), 2048u);
  const long map = 12 + 2048L * 1024;
  // The file grows to match: a 2048-entry map and the unchanged 1000-entry index after the larger
  // cluster area.
  EXPECT_EQ(static_cast<long>(image.size()), map + 2048L * 6 + 2 + 72L * 1000);
  // Map entry 1025 sits at map + 6 x 1024 and records 4 used bytes for "tail".
  EXPECT_EQ(U16(image, map + 6L * 1024), 4u) << "cluster 1025 holds the small file";
  CFatFile reopened;
  ASSERT_EQ(reopened.Open(path.c_str(), 0x2005), 0);
  EXPECT_EQ(Read(reopened, "big"), big);
  EXPECT_EQ(Read(reopened, "small"), "tail");
}

TEST(CFatFile, TheIndexGrowsByItsStepAndTheNewSlotsBecomeFree) {
  CFatFile fat;
  OpenNew(fat);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(fat.SaveFile("x", 1, std::to_string(i).c_str()), 0);
  // The 1001st name finds none of the 1000 slots free, so the index grows by 512 to 1512 and the
  // name takes slot 1000, the first new one.
  ASSERT_EQ(fat.SaveFile("x", 1, "1000"), 0);
  EXPECT_EQ(fat.GetIndexAmount(), 1512);
  EXPECT_EQ(SlotOf(fat, "1000"), 1000);
  // The other 511 new slots start free, so the next names fill them without further growth.
  for (int i = 1001; i < 1512; ++i) ASSERT_EQ(fat.SaveFile("y", 1, std::to_string(i).c_str()), 0);
  EXPECT_EQ(SlotOf(fat, "1511"), 1511);
  EXPECT_EQ(fat.GetIndexAmount(), 1512);
  CFatFile reopened;
  Reopen(fat, reopened);
  EXPECT_EQ(reopened.GetFileAmount(), 1512);
  EXPECT_EQ(Read(reopened, "1000"), "x");
}

TEST(CFatFile, ARemovedNameTakesTheFrontFreeSlotWhenSavedAgain) {
  CFatFile fat;
  OpenNew(fat);
  for (const char* name : {"a", "b", "c"}) ASSERT_EQ(fat.SaveFile(name, 1, name), 0);
  // Removal matches on the last path component, so "dir/b" removes "b", and a second removal finds
  // nothing.
  ASSERT_EQ(fat.RemoveFile("dir/b", 1), 0);
  EXPECT_EQ(fat.RemoveFile("b", 1), pendrel::TL_FILE_NOT_FOUND);
  EXPECT_EQ(fat.GetFileAmount(), 2);
  ASSERT_EQ(fat.SaveFile("B", 1, "b"), 0);
  // In this open container the free list still leads with slot 3, so the resaved "b" lands there;
  // only after a reopen does the freed slot 1 lead.
  EXPECT_EQ(SlotOf(fat, "b"), 3);
  CFatFile reopened;
  Reopen(fat, reopened);
  EXPECT_EQ(SlotOf(reopened, "b"), 3);
  EXPECT_EQ(Read(reopened, "b"), "B");
  ASSERT_EQ(reopened.SaveFile("n", 1, "new"), 0);
  EXPECT_EQ(SlotOf(reopened, "new"), 1) << "the freed slot leads the list after an open";
}

TEST(CFatFile, ReadingUsesTheLastPathComponentAndAppends) {
  CFatFile fat;
  OpenNew(fat);
  ASSERT_EQ(fat.SaveFile("value", 5, "section/key"), 0);
  // Only the part after the last '/' or ':' is used as the name, so both paths reach "key".
  EXPECT_EQ(Read(fat, "a/b/key"), "value");
  EXPECT_EQ(Read(fat, "x:key"), "value");

  CTLSmartBuffer out;
  out.AppendData("0123456789", 10, 0);
  // GetFile appends to what the buffer already holds rather than replacing it.
  ASSERT_EQ(fat.GetFile("key", out), 0);
  int length = 0;
  const char* data = out.GetDataBuffer(length);
  EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "0123456789value");

  // A missing name returns -1 and leaves the buffer's 15 bytes alone; the pointer form yields null
  // and the modify time is -1.
  EXPECT_EQ(fat.GetFile("absent", out), -1);
  out.GetDataBuffer(length);
  EXPECT_EQ(length, 15);
  EXPECT_EQ(fat.GetFile("absent"), nullptr);
  EXPECT_EQ(fat.GetFileModifyTime("absent"), -1);
  EXPECT_GT(fat.GetFileModifyTime("key"), 0);

  // The pointer form hands out a file object for reading the entry, which is given back through
  // ReleaseFile.
  CTLFileObj* file = fat.GetFile("key");
  ASSERT_NE(file, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(file->Read(bytes, 8), 5);
  EXPECT_STREQ(bytes, "value");
  CFatFile::ReleaseFile(file);
  // GetFileName gives the last component, and null for an empty path.
  EXPECT_STREQ(fat.GetFileName("a/b/c.txt", nullptr), "c.txt");
  EXPECT_EQ(fat.GetFileName("", nullptr), nullptr);
}

TEST(CFatFile, ForeachFileVisitsEverySlotUntilANegativeAnswer) {
  CFatFile fat;
  OpenNew(fat);
  Visitor all;
  // ForeachFile visits each of the 1000 slots, used or not, and an empty slot gives an empty name.
  EXPECT_EQ(fat.ForeachFile(all.Delegate()), 0);
  ASSERT_EQ(all.names.size(), 1000u);
  EXPECT_EQ(all.names.front(), "");
  Visitor stopping;
  stopping.stopAt = 4;
  // A -1 answer on call 4 stops the walk after that fifth call.
  fat.ForeachFile(stopping.Delegate());
  EXPECT_EQ(stopping.names.size(), 5u);
  CFatFile closed;
  EXPECT_EQ(closed.ForeachFile(all.Delegate()), pendrel::TL_FILE_NOT_OPEN);
}

TEST(CFatFile, NewNamesCountOnFromTheHighestUsedSlot) {
  CFatFile fat;
  OpenNew(fat);
  ASSERT_EQ(fat.SaveFile("x", 1, "1.cfg"), 0);
  EXPECT_EQ(std::string(fat.GetNewSaveFileName("cfg").c_str()), "0.cfg");
  // Successive calls give 0, 2 and 3: the 1 held by "1.cfg" is passed over, the count runs on
  // across extensions, and an empty extension adds no dot.
  EXPECT_EQ(std::string(fat.GetNewSaveFileName("cfg").c_str()), "2.cfg");
  EXPECT_EQ(std::string(fat.GetNewSaveFileName("").c_str()), "3");
  ASSERT_EQ(fat.SaveFile("x", 1, "41.cfg"), 0);
  CFatFile reopened;
  Reopen(fat, reopened);
  // After a reopen the count starts past the highest number among the saved names, 41, giving 42.
  EXPECT_EQ(std::string(reopened.GetNewSaveFileName("cfg").c_str()), "42.cfg");
}

TEST(CFatFile, NamesClosedContainersAndReadOnlyContainersAreRefused) {
  CFatFile fat;
  EXPECT_EQ(fat.SaveFile("x", 1, "a"), pendrel::TL_FILE_NOT_OPEN);
  EXPECT_EQ(fat.RemoveFile("a", 1), pendrel::TL_FILE_NOT_OPEN);
  EXPECT_EQ(fat.GetFile("a"), nullptr);
  OpenNew(fat);
  const std::string longest(32, 'n');
  // Names longer than 32 bytes are refused, and so are empty and null names and a name ending in
  // '/', which leaves no last component.
  EXPECT_EQ(fat.SaveFile("x", 1, std::string(33, 'n').c_str()), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(fat.SaveFile("x", 1, ""), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(fat.SaveFile("x", 1, "dir/"), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(fat.SaveFile("x", 1, nullptr), pendrel::TL_FAT_BAD_ARGUMENT);
  // A name of exactly 32 bytes is accepted and reads back.
  ASSERT_EQ(fat.SaveFile("x", 1, longest.c_str()), 0);
  EXPECT_EQ(Read(fat, longest.c_str()), "x");
  EXPECT_EQ(fat.GetFileAmount(), 1);

  TempTree tree;
  const std::string path = tree.Path("ro.fat");
  {
    CFatFile writer;
    ASSERT_EQ(writer.Open(path.c_str(), 0x2000), 0);
    ASSERT_EQ(writer.SaveFile("x", 1, "a"), 0);
  }
  const std::string before = tree.Read("ro.fat");
  CFatFile reader;
  ASSERT_EQ(reader.Open(path.c_str(), 0x2005), 0);
  Visitor visitor;
  EXPECT_EQ(reader.SaveFile("y", 1, "b"), pendrel::TL_FILE_READ_ONLY);
  EXPECT_EQ(reader.RemoveFile("a", 1), pendrel::TL_FILE_READ_ONLY);
  // CheckFile may rewrite the map, so a read-only container refuses it too.
  EXPECT_EQ(reader.CheckFile(visitor.Delegate()), pendrel::TL_FILE_READ_ONLY);
  CTLSmartBuffer patch;
  // The patch exists only so that MergeFatFile can be shown refused; the file on disk must stay
  // byte for byte.
  ASSERT_EQ(fat.CompareFatFile(reader, patch), 0);
  EXPECT_EQ(reader.MergeFatFile(patch, 0), pendrel::TL_FILE_READ_ONLY);
  EXPECT_EQ(Read(reader, "a"), "x");
  EXPECT_EQ(tree.Read("ro.fat"), before);
}

TEST(CFatFile, SavesCopyWholeFileObjectsAndRefuseShortSources) {
  TempTree tree;
  const std::string content = Pattern(3000, 5);
  ASSERT_TRUE(tree.MakeFile("source.bin", content));
  CTLFileObj disk;
  ASSERT_EQ(disk.Open(tree.Path("source.bin").c_str(), 0x2005), 0);
  // The position is moved to 100 first, yet the save still copies the whole file from its start.
  disk.Seek(100, 0);
  CFatFile fat;
  OpenNew(fat);
  ASSERT_EQ(fat.SaveFile(&disk, "copied"), 0);
  EXPECT_EQ(Read(fat, "copied"), content);

  CTLFileObj memory;
  memory.OpenMemFile(const_cast<char*>("memory"), 6, 0);
  ASSERT_EQ(fat.SaveFile(&memory, "mem"), 0);
  EXPECT_EQ(Read(fat, "mem"), "memory");

  // A source that delivers fewer bytes than it announced fails the save; the old content stays.
  auto* backend = new FaultyFileBase;
  backend->OpenMemFile(const_cast<char*>(content.data()), static_cast<int>(content.size()), 0);
  backend->ShortenRead(2, 10);
  FileObjWithBackend shortSource;
  shortSource.AttachBackend(backend, 0x2000);
  // A short read is reported as TL_FAT_BAD_ARGUMENT, and the earlier "copied" content is kept.
  EXPECT_EQ(fat.SaveFile(&shortSource, "copied"), pendrel::TL_FAT_BAD_ARGUMENT);
  EXPECT_EQ(Read(fat, "copied"), content);
  EXPECT_EQ(fat.SaveFile(static_cast<CTLFileObj*>(nullptr), "x"), pendrel::TL_FAT_BAD_ARGUMENT);
}

TEST(CFatFile, AWriteThatFailsPartWayKeepsTheOldContent) {
  CFatFile made;
  OpenNew(made);
  const std::string old = Pattern(3000, 1);
  ASSERT_EQ(made.SaveFile(old.data(), 3000, "name"), 0);
  const std::string image = Image(made);
  for (int failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE(failing);
    auto* backend = new FaultyFileBase;
    backend->OpenMemFile(const_cast<char*>(image.data()), static_cast<int>(image.size()), 0);
    TestFat fat;
    ASSERT_EQ(fat.AttachBackend(backend, pendrel::TL_FILE_MEMORY), 0);
    // Writes of the save: three clusters, the map, the entry (the freeing follows the switch).
    backend->FailWrite(backend->Writes() + failing, pendrel::TL_FILE_DISK_FULL);
    EXPECT_EQ(fat.SaveFile(Pattern(3000, 9).data(), 3000, "name"), pendrel::TL_FILE_DISK_FULL);
    // Whichever write fails, both the open container and one parsed afresh from its bytes still
    // give the old content.
    EXPECT_EQ(Read(fat, "name"), old);
    CFatFile reopened;
    Reopen(fat, reopened);
    EXPECT_EQ(Read(reopened, "name"), old);
  }
}

TEST(CFatFile, GrowthPastSixtyFiveThousandFiveHundredThirtyFiveIsRefusedWithNothingChanged) {
  struct Case {
    const char* name;
    FatDefaultSize sizes;
    std::vector<std::string> names;
    std::size_t bytes;
  };
  FatDefaultSize clusters;
  clusters.m_nClusterSize = 16;
  clusters.m_nClusterCount = 16;
  clusters.m_nIndexCount = 4;
  // The area starts at 16 clusters of 16 bytes, and one growth step of 65530 would take the count
  // to 65546, past 65535.
  clusters.m_nClusterStep = 65530;
  FatDefaultSize slots;
  slots.m_nClusterSize = 16;
  slots.m_nClusterCount = 16;
  slots.m_nIndexCount = 2;
  // Two slots with an index step of 65535 would make 65537 slots, past the 16-bit limit.
  slots.m_nIndexStep = 65535;
  // In "clusters", the second ten-cluster file finds only 6 clusters free and needs growth; in
  // "slots", the third name needs a third slot.
  const std::vector<Case> cases{
      {"clusters", clusters, {"a", "b"}, 16 * 10},
      {"slots", slots, {"a", "b", "c"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFatFile fat;
    fat.SetFatDefaultSize(c.sizes);
    OpenNew(fat);
    for (std::size_t i = 0; i + 1 < c.names.size(); ++i)
      ASSERT_EQ(fat.SaveFile(Pattern(c.bytes).data(), static_cast<int>(c.bytes), c.names[i].c_str()), 0);
    const std::string before = Image(fat);
    EXPECT_EQ(fat.SaveFile(Pattern(c.bytes).data(), static_cast<int>(c.bytes), c.names.back().c_str()),
              pendrel::TL_FILE_OUT_OF_RANGE);
    // The refused growth leaves every byte of the image as it was.
    EXPECT_TRUE(Image(fat) == before);
    EXPECT_EQ(Read(fat, c.names.front().c_str()), Pattern(c.bytes));
  }
}

TEST(CFatFile, PatchesCarryChangedAndMissingNamesAndMergeThemByTime) {
  TestFat older;
  OpenNew(older);
  // With the times given here, "same" matches in both containers, "changed" is newer in the
  // second, "dropped" exists only in the older one and "added" only in the newer one.
  ASSERT_EQ(older.SaveAt("same", "s", 100), 0);
  ASSERT_EQ(older.SaveAt("changed", "old", 100), 0);
  ASSERT_EQ(older.SaveAt("dropped", "d", 100), 0);
  TestFat newer;
  OpenNew(newer);
  ASSERT_EQ(newer.SaveAt("same", "s", 100), 0);
  ASSERT_EQ(newer.SaveAt("changed", "new", 200), 0);
  ASSERT_EQ(newer.SaveAt("added", "a", 300), 0);

  CTLSmartBuffer out;
  out.AppendData("keep", 4, 0);
  // Comparing a container with itself, or with an equal twin, appends nothing, so out keeps its 4
  // bytes.
  EXPECT_EQ(newer.CompareFatFile(newer, out), 0);
  TestFat twin;
  OpenNew(twin);
  ASSERT_EQ(twin.SaveAt("same", "s", 100), 0);
  ASSERT_EQ(twin.SaveAt("changed", "new", 200), 0);
  ASSERT_EQ(twin.SaveAt("added", "a", 300), 0);
  EXPECT_EQ(newer.CompareFatFile(twin, out), 0);
  int length = 0;
  out.GetDataBuffer(length);
  EXPECT_EQ(length, 4) << "equal containers make no patch";

  CTLSmartBuffer patch;
  ASSERT_EQ(newer.CompareFatFile(older, patch), 0);
  CFatFile image;
  int patchLength = 0;
  char* patchData = patch.GetDataBuffer(patchLength);
  // The patch is itself a container image and opens as one.
  ASSERT_EQ(image.OpenMemFile(patchData, patchLength, 0), 0);
  // The three entries are "changed", "added" and "dropped", the last with length 0 to mark its
  // removal; "same", with an equal time, is left out.
  EXPECT_EQ(image.GetFileAmount(), 3);
  int markerLength = -1;
  EXPECT_EQ(image.FindFile("dropped", &markerLength, nullptr), 0);
  EXPECT_EQ(markerLength, 0);
  EXPECT_EQ(image.FindFile("same", nullptr, nullptr), 0) << "equal times are not copied";

  // The merge applies each patch entry: newer content replaces, the zero-length marker removes,
  // and "same" stays as it was.
  ASSERT_EQ(older.MergeFatFile(patch, 0), 0);
  EXPECT_EQ(Read(older, "same"), "s");
  EXPECT_EQ(Read(older, "changed"), "new");
  EXPECT_EQ(older.GetFileModifyTime("changed"), 200);
  EXPECT_EQ(Read(older, "added"), "a");
  EXPECT_EQ(Read(older, "dropped"), "<absent>");
  EXPECT_EQ(older.GetFileAmount(), 3);
}

TEST(CFatFile, MergeFlagOneKeepsANewerTargetAndZeroOverwritesIt) {
  for (unsigned int flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    TestFat source;
    OpenNew(source);
    ASSERT_EQ(source.SaveAt("k", "source", 100), 0);
    CTLSmartBuffer whole;
    CFatFile empty;
    OpenNew(empty);
    // A patch made against an empty container carries the whole source, and it goes into a target
    // whose own "k" is newer.
    ASSERT_EQ(source.CompareFatFile(empty, whole), 0);
    TestFat target;
    OpenNew(target);
    ASSERT_EQ(target.SaveAt("k", "target", 200), 0);
    ASSERT_EQ(target.MergeFatFile(whole, flags), 0);
    // Flag 1 keeps the newer target copy, and flag 0 lets the patch overwrite it.
    EXPECT_EQ(Read(target, "k"), flags == 1 ? "target" : "source");
  }
}

TEST(CFatFile, PathFormsCompareAgainstMissingFilesAndMergeFromDisk) {
  TempTree tree;
  const std::string newer = tree.Path("newer.fat");
  {
    CFatFile fat;
    ASSERT_EQ(fat.Open(newer.c_str(), 0x2000), 0);
    ASSERT_EQ(fat.SaveFile("one", 3, "1"), 0);
    ASSERT_EQ(fat.SaveFile("two", 3, "2"), 0);
  }
  CTLSmartBuffer patch;
  // A missing path compares as an empty container, so the patch carries both files.
  ASSERT_EQ(pendrel::CompareFatFile(newer.c_str(), tree.Path("missing.fat").c_str(), patch), 0);
  CFatFile image;
  int length = 0;
  char* data = patch.GetDataBuffer(length);
  ASSERT_EQ(image.OpenMemFile(data, length, 0), 0);
  EXPECT_EQ(image.GetFileAmount(), 2);

  const std::string target = tree.Path("target.fat");
  // Merging by path brings the disk container into a target that does not exist yet, and a patch
  // buffer is merged in after it.
  ASSERT_EQ(pendrel::MergeFatFile(target.c_str(), newer.c_str(), 0), 0);
  ASSERT_EQ(pendrel::MergeFatFile(target.c_str(), patch, 0), 0);
  CFatFile merged;
  ASSERT_EQ(merged.Open(target.c_str(), 0x2005), 0);
  EXPECT_EQ(Read(merged, "2"), "two");
  CTLSmartBuffer none;
  // An empty comparison path is a bad path, and a missing merge source is not found.
  EXPECT_EQ(merged.CompareFatFile("", none), pendrel::TL_FILE_BAD_PATH);
  EXPECT_EQ(pendrel::MergeFatFile(target.c_str(), tree.Path("missing.fat").c_str(), 0), pendrel::TL_FILE_NOT_FOUND);
}

TEST(CFatFile, CheckFileRepairsTheMapAndReportsShortChains) {
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    CFatFile made;
    OpenNew(made);
    ASSERT_EQ(made.SaveFile(Pattern(2500).data(), 2500, "short"), 0);
    ASSERT_EQ(made.SaveFile("ok", 2, "fine"), 0);
    std::string image = Image(made);
    const auto mapAt = [](int cluster) { return kDefaultMap + 6L * (cluster - 1); };
    PutU16(image, mapAt(3), 0);          // the chain of "short" ends a cluster early
    PutU16(image, mapAt(10), 2000);      // above the cluster size, starting a chain 10 -> 11
    PutI32(image, mapAt(10) + 2, 11);
    PutU16(image, mapAt(11), 5);
    PutU16(image, mapAt(20), 5);         // a link past the last cluster
    PutI32(image, mapAt(20) + 2, 5000);
    CFatFile fat;
    // The damaged image still opens, and the damage is left for CheckFile to find.
    ASSERT_EQ(fat.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), 0);
    Visitor callback;
    callback.answer = answer;
    // For both answers CheckFile reports only "short", with TL_FAT_BAD_CHAIN, frees the chain 10
    // to 11 that no entry owns, and cuts the link past the end; answer 0 keeps the "short" entry
    // and 1 removes it.
    EXPECT_EQ(fat.CheckFile(callback.Delegate()), 0);
    EXPECT_EQ(callback.names, std::vector<std::string>{"short"});
    EXPECT_EQ(callback.values, std::vector<int>{pendrel::TL_FAT_BAD_CHAIN});
    const std::string repaired = Image(fat);
    EXPECT_EQ(MapOf(repaired, 10).used, 0u);
    EXPECT_EQ(MapOf(repaired, 11).used, 0u);
    EXPECT_EQ(MapOf(repaired, 20).next, 0);
    EXPECT_EQ(fat.FindFile("short", nullptr, nullptr) > 0, answer == 0);
    EXPECT_EQ(Read(fat, "fine"), "ok");
  }
}

namespace {

// A container of eight 64-byte clusters and four slots: under a kilobyte.
FatDefaultSize TinySizes() {
  FatDefaultSize sizes;
  sizes.m_nClusterSize = 64;
  sizes.m_nClusterCount = 8;
  sizes.m_nIndexCount = 4;
  sizes.m_nClusterStep = 8;
  sizes.m_nIndexStep = 4;
  return sizes;
}

}  // namespace

TEST(CFatFile, ALengthBeyondItsChainIsRefusedBeforeTheCopyIsMade) {
  TestFat made;
  made.SetFatDefaultSize(TinySizes());
  OpenNew(made);
  ASSERT_EQ(made.SaveFile(Pattern(100).data(), 100, "big"), 0);
  ASSERT_EQ(made.SaveFile("ok", 2, "fine"), 0);
  std::string image = Image(made);
  ASSERT_LT(image.size(), 1024u);
  // The length field is at +68 of the entry, in a container of 8 clusters of 64 bytes.
  const long lengthAt = EntryAt(SlotOf(made, "big"), 8, 64) + 68;
  // The chain holds 64 + 36 = 100 bytes in two clusters of 128 bytes: 0x7FFFFFF0 is far beyond,
  // 129 is one past the clusters' room, and 101 is one past the bytes they mark used; each is
  // refused and the buffer stays empty.
  for (const int declared : {0x7FFFFFF0, 129, 101}) {
    SCOPED_TRACE(declared);
    PutI32(image, lengthAt, declared);
    CFatFile fat;
    ASSERT_EQ(fat.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), 0);
    CTLSmartBuffer out;
    EXPECT_EQ(fat.GetFile("big", out), -1);
    int length = -1;
    out.GetDataBuffer(length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(fat.GetFile("big"), nullptr);
    // The damage stays within that entry, and others still read.
    EXPECT_EQ(Read(fat, "fine"), "ok");
  }
  // With the true length of 100 restored, the same image reads in full.
  PutI32(image, lengthAt, 100);
  CFatFile fat;
  ASSERT_EQ(fat.OpenMemFile(image.data(), static_cast<int>(image.size()), 0), 0);
  EXPECT_EQ(Read(fat, "big"), Pattern(100));
}

TEST(CFatFile, ANameFillingAllItsBytesIsReadNoFurther) {
  TestFat made;
  made.SetFatDefaultSize(TinySizes());
  OpenNew(made);
  // The digits of the modify time follow the name directly in the entry.
  const std::string name = std::string(30, '0') + "42";
  ASSERT_EQ(made.SaveAt(name, "x", 0x39393939), 0);
  CFatFile reopened;
  Reopen(made, reopened);
  // "43" shows that the name's number was read as 42 alone, stopping at the last of the 32 name
  // bytes.
  EXPECT_EQ(std::string(reopened.GetNewSaveFileName("").c_str()), "43");
  EXPECT_EQ(Read(reopened, name.c_str()), "x");
}
