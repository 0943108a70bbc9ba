/*
 * Tests CTLArchive, which stores and loads numbers, texts and objects over a CTLSmartBuffer, a
 * fixed memory area or a CTLFileObj. The stored form is a 32-byte language head followed by items
 * and object frames. The helpers rebuild the expected bytes on their own. Head pads "#@language="
 * plus a descriptor to 32 bytes. Item writes '[', a type byte, a 16-bit little-endian length and
 * the data. BeginFrame and EndFrame wrap an object in "{{" and "}}" with a CRC of a 32-byte name
 * field. Loading converts between numeric types, skips items and frames it cannot use, and reports
 * damaged data with TLARC_ codes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "file/CArcBaseData.h"
#include "file/CTLArchive.h"
#include "file/CTLFileObj.h"
#include "file/TLArchiveCodes.h"
#include "file/TLFileError.h"
#include "support/FaultyFileBase.h"
#include "support/FileObjWithBackend.h"
#include "support/TempTree.h"
#include "util/CTLKey2Value.h"
#include "util/CTLLangEncode.h"
#include "util/CTLSmartBuffer.h"

namespace archivetest {

// Stores x, y and a note when it has one; loads only x and y, so a note stays unread.
class ArcPoint : public pendrel::CTLObject {
  TL_DECLARE_DYNCREATE(ArcPoint)

 public:
  // The note item is written only when note is non-empty, and the load branch never reads it. The
  // skip-to-end-frame test depends on this unread item.
  void Serialize(pendrel::CTLArchive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteData(&x, 1);
      archive.WriteData(&y, 1);
      if (!note.empty()) archive.WriteString(note.c_str());
      return;
    }
    archive.ReadData(&x, 1);
    archive.ReadData(&y, 1);
  }

  int x = 0;
  int y = 0;
  std::string note;
};

class ArcLabeledPoint : public ArcPoint {
  TL_DECLARE_DYNCREATE(ArcLabeledPoint)

 public:
  // Calls the base first in both directions, so x and y come before the label on store and on
  // load; the two orders must stay the same.
  void Serialize(pendrel::CTLArchive& archive) override {
    ArcPoint::Serialize(archive);
    if (archive.IsStoring())
      archive.WriteString(label.c_str());
    else
      archive.ReadString(label);
  }

  pendrel::tlstring label;
};

// Registers both classes with their bases, so ReadObject can create them from the class name
// stored in a frame.
TL_IMPLEMENT_SERIAL(ArcPoint, pendrel::CTLObject)
TL_IMPLEMENT_SERIAL(ArcLabeledPoint, ArcPoint)

}  // namespace archivetest

using namespace pendrel;
using archivetest::ArcLabeledPoint;
using archivetest::ArcPoint;
using testsupport::FaultyFileBase;
using testsupport::FileObjWithBackend;
using testsupport::TempTree;

namespace {

// Copies exactly the buffer's length, or returns an empty string when GetDataBuffer gives null.
std::string Bytes(const CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

// For example, Head("zh_CN.GBK") is 11 + 9 = 20 characters followed by 12 NULs.
std::string Head(const std::string& descriptor) {
  std::string head = "#@language=" + descriptor;
  head.resize(32, '\0');
  return head;
}

// Writes the low byte first, so 0x1234 becomes 0x34 then 0x12.
std::string Le16(unsigned int value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// For example, Item(0x11, "a") is five bytes: '[', 0x11, 1, 0 and 'a'.
std::string Item(unsigned char type, const std::string& data) {
  return std::string{'[', static_cast<char>(type)} + Le16(static_cast<unsigned int>(data.size())) +
         data;
}

// Copies the values' bytes as they sit in memory, so the expected items follow the host's byte
// order and sizeof(T).
template <class T>
std::string Raw(const std::vector<T>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// CRC-16/XMODEM bit by bit, independent of the library's table.
unsigned int ReferenceCrc(const std::string& bytes) {
  unsigned int crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<unsigned int>(byte) << 8;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) != 0 ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
  }
  return crc;
}

// Pads the name with NULs to 32 bytes; a null-object frame sets its last byte to 'n'.
std::string NameField(const std::string& name, bool nullObject) {
  std::string field = name;
  field.resize(32, '\0');
  if (nullObject) field[31] = 'n';
  return field;
}

// A begin frame is 36 bytes: "{{", the CRC of the field and then the field itself. This matches
// the 36 bytes left in the SkipToNextBaseData case.
std::string BeginFrame(const std::string& name, bool nullObject = false) {
  const std::string field = NameField(name, nullObject);
  return "{{" + Le16(ReferenceCrc(field)) + field;
}

// An end frame is only 4 bytes, "}}" and the CRC, because the name field is not repeated.
std::string EndFrame(const std::string& name, bool nullObject = false) {
  return "}}" + Le16(ReferenceCrc(NameField(name, nullObject)));
}

// A record with the layout of ArcPoint's that no registry knows.
TLRuntimeClass UnregisteredRecord(const char* name) {
  return {name,
          static_cast<int>(sizeof(ArcPoint)),
          nullptr,
          &Serialize_Object,
          &ArcPoint::GetThisClass,
          nullptr};
}

// This head is written when no descriptor is given, or when the given one has neither a language
// nor a code page.
const std::string kDefaultHead = Head("zh_CN.GBK");

}  // namespace

// The archive appends after the "kept" bytes already in the buffer. WriteObject(nullptr) with its
// default class writes a null-object frame named CTLObject, whereas an explicit null class returns
// TLARC_NO_CLASS in the class-name test.
TEST(CTLArchive, WritesHeadItemsAndObjectFramesByteForByteOverABuffer) {
  CTLSmartBuffer buffer;
  buffer.AppendDataEx("kept", 4);
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    const int values[] = {1, 2, 3};
    ASSERT_EQ(archive.WriteData(values, 3), 0);
    ASSERT_EQ(archive.WriteObject(nullptr), 0);
  }
  const std::string expected =
      "kept" + kDefaultHead +
      std::string("\x5B\x44\x0C\x00\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00", 16) +
      BeginFrame("CTLObject", true) + EndFrame("CTLObject", true);
  EXPECT_EQ(Bytes(buffer), expected);
}

// The bytes reach the file either through WriteToFile, which returns the count written, or when
// the archive is destroyed; both paths must leave identical contents.
TEST(CTLArchive, WritesTheSameBytesToAFileAtWriteToFileOrDestruction) {
  TempTree tree;
  ArcPoint point;
  point.x = 7;
  point.y = -1;
  const std::string expected = kDefaultHead + BeginFrame("ArcPoint") + Item(0x44, Raw<int>({7})) +
                               Item(0x44, Raw<int>({-1})) + EndFrame("ArcPoint");
  for (const bool explicitWrite : {true, false}) {
    CTLFileObj file;
    ASSERT_EQ(file.Open(tree.Path("a.bin").c_str(), 0x2002), 0);
    {
      CTLArchive archive(&file, CTLArchive::store);
      ASSERT_EQ(archive.WriteObject(&point), 0);
      if (explicitWrite) {
        EXPECT_EQ(archive.WriteToFile(), static_cast<int>(expected.size()));
      }
    }
    file.Close();
    EXPECT_EQ(tree.Read("a.bin"), expected) << explicitWrite;
  }
}

// When the backend's write fails, WriteToFile returns the backend's error code instead of a byte
// count.
TEST(CTLArchive, WriteToFileReportsAFailedWrite) {
  auto* backend = new FaultyFileBase;
  backend->OpenMemFile(nullptr, 0, 0);
  backend->FailWrite(1, TL_FILE_DISK_FULL);
  FileObjWithBackend file;
  file.AttachBackend(backend, 0x2000);
  CTLArchive archive(&file, CTLArchive::store);
  const int value = 5;
  archive.WriteData(&value, 1);
  EXPECT_EQ(archive.WriteToFile(), TL_FILE_DISK_FULL);
}

// Each ReadData consumes one whole item. The first read of 4 doubles fills 3 from the 3 stored
// ints and leaves 42.0 in place, while a read of 2 shorts takes the first two ints and skips the
// third. The doubles 2.9 and -2.9 truncate to 2 and -2. The value 65537 read as a short becomes 1,
// and 1.5f read as a long long becomes 1.
TEST(CTLArchive, ConvertsStoredNumbersToTheTypeAskedFor) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    const int ints[] = {1, 2, 3};
    const double doubles[] = {2.9, -2.9};
    const int big = 65537;
    const float floats[] = {1.5f};
    archive.WriteData(ints, 3);
    archive.WriteData(ints, 3);
    archive.WriteData(doubles, 2);
    archive.WriteData(&big, 1);
    archive.WriteData(floats, 1);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  double asDoubles[4] = {0, 0, 0, 42.0};
  ASSERT_EQ(archive.ReadData(asDoubles, 4), 0);
  EXPECT_EQ(std::vector<double>(asDoubles, asDoubles + 4),
            (std::vector<double>{1.0, 2.0, 3.0, 42.0}));
  short asShorts[2] = {};
  ASSERT_EQ(archive.ReadData(asShorts, 2), 0);
  EXPECT_EQ(asShorts[0], 1);
  EXPECT_EQ(asShorts[1], 2);
  int truncated[2] = {};
  ASSERT_EQ(archive.ReadData(truncated, 2), 0);
  EXPECT_EQ(truncated[0], 2);
  EXPECT_EQ(truncated[1], -2);
  short narrow = 0;
  ASSERT_EQ(archive.ReadData(&narrow, 1), 0);
  EXPECT_EQ(narrow, 1);
  long long wide = 0;
  ASSERT_EQ(archive.ReadData(&wide, 1), 0);
  EXPECT_EQ(wide, 1);
}

// g_ConvertTable is 6 by 6: every pair of different types has a converter, and only the diagonal
// is null.
TEST(CTLArchive, EveryNumericPairHasAConverterAndOnlyThose) {
  for (int from = 0; from < 6; ++from)
    for (int to = 0; to < 6; ++to)
      EXPECT_EQ(g_ConvertTable[from][to] == nullptr, from == to) << from << to;
}

// 40000 shorts, like the 4-byte raw write, return TLARC_TOO_LARGE and leave the buffer unchanged.
// A failed read still consumes its item: the int read from the text item fails, so ReadString then
// meets the first int and fails too, and the next ReadData gets the second int, 9.
TEST(CTLArchive, RefusesMismatchedItemsAndBadRequests) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    archive.WriteString("text");
    const int value = 9;
    archive.WriteData(&value, 1);
    archive.WriteData(&value, 1);
    std::vector<short> tooMany(40000, 1);
    const std::string before = Bytes(buffer);
    EXPECT_EQ(archive.WriteData(tooMany.data(), 40000), TLARC_TOO_LARGE);
    EXPECT_EQ(archive.WriteRawData(0x10, "abcd", 4), TLARC_TOO_LARGE);
    EXPECT_EQ(Bytes(buffer), before);
    int out = 0;
    EXPECT_EQ(archive.ReadData(&out, 1), TLARC_READ_ON_STORE);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  int number = 0;
  EXPECT_EQ(archive.ReadData(&number, 1), TLARC_NO_CONVERSION);
  tlstring text("old");
  EXPECT_EQ(archive.ReadString(text), TLARC_NOT_TEXT);
  EXPECT_STREQ(text.c_str(), "old");
  EXPECT_EQ(archive.ReadData(&number, 1), 0) << "the number read as text was consumed";
  EXPECT_EQ(number, 9);
  EXPECT_EQ(archive.WriteData(&number, 1), TLARC_WRITE_ON_LOAD);
  EXPECT_EQ(archive.WriteString("x"), TLARC_WRITE_ON_LOAD);
  EXPECT_EQ(archive.WriteObject(nullptr), TLARC_WRITE_ON_LOAD);
  EXPECT_EQ(archive.ReadData(&number, 1), TLARC_NO_ITEM);
}

// The 38-byte area leaves 6 bytes after the head. The 4-byte item header fits but the 4 data bytes
// do not, and the header stays written. With only 2 bytes left, the next item header does not fit,
// nor does the 36-byte begin frame.
TEST(CTLArchive, AFullFixedBufferKeepsWhatFits) {
  char area[32 + 6] = {};
  CTLArchive archive(area, sizeof area, CTLArchive::store);
  const int value = 1;
  EXPECT_EQ(archive.WriteData(&value, 1), TLARC_NO_ROOM_DATA);
  EXPECT_EQ(std::string(area + 32, 4), Item(0x44, "").substr(0, 2) + Le16(4)) << "the head stays";
  EXPECT_EQ(archive.WriteData(&value, 1), TLARC_NO_ROOM_HEAD);
  EXPECT_EQ(archive.WriteObject(nullptr), TLARC_NO_ROOM_BEGIN);
}

// The 31-byte area cannot hold the 32-byte head, so every write fails and the area stays all
// zeros.
TEST(CTLArchive, AFixedBufferShorterThanTheHeadTakesNoWrites) {
  char area[31] = {};
  CTLArchive archive(area, sizeof area, CTLArchive::store);
  const char byte = 1;
  EXPECT_EQ(archive.WriteData(&byte, 1), TLARC_NO_ROOM_HEAD);
  EXPECT_EQ(archive.WriteString(""), TLARC_NO_ROOM_HEAD);
  EXPECT_EQ(archive.WriteObject(nullptr), TLARC_NO_ROOM_HEAD);
  EXPECT_EQ(std::string(area, sizeof area), std::string(sizeof area, '\0'));
}

// Without a head, loading starts at the first byte and takes the language from the given
// descriptor, or uses 936 when none is given.
TEST(CTLArchive, DataWithoutAHeadLoadsFromItsFirstByte) {
  std::string data = Item(0x44, Raw<int>({77}));
  CTLLangEncode big5;
  big5.m_nLanguage = 950;
  big5.m_nCodePage = 950;
  struct Case {
    CTLLangEncode* given;
    int language;
  } const cases[] = {{nullptr, 936}, {&big5, 950}};
  for (const Case& c : cases) {
    CTLArchive archive(data.data(), static_cast<int>(data.size()), CTLArchive::load, c.given);
    EXPECT_EQ(archive.GetLangEncode().m_nLanguage, c.language);
    EXPECT_EQ(archive.GetLangEncode().m_nCodePage, c.language);
    int value = 0;
    EXPECT_EQ(archive.ReadData(&value, 1), 0);
    EXPECT_EQ(value, 77);
  }
}

// Storing with the 950 descriptor writes the "zh_HK.BIG5" head. Loading that head with a 936
// descriptor still reports 950, because the head that is read wins.
TEST(CTLArchive, AHeadThatIsReadReplacesAGivenDescriptor) {
  CTLLangEncode big5;
  big5.m_nLanguage = 950;
  big5.m_nCodePage = 950;
  CTLSmartBuffer buffer;
  { CTLArchive archive(&buffer, CTLArchive::store, &big5); }
  EXPECT_EQ(Bytes(buffer), Head("zh_HK.BIG5"));
  CTLLangEncode gbk;
  gbk.m_nLanguage = 936;
  gbk.m_nCodePage = 936;
  CTLArchive archive(&buffer, CTLArchive::load, &gbk);
  EXPECT_EQ(archive.GetLangEncode().m_nLanguage, 950);
  EXPECT_EQ(archive.GetLangEncode().m_nCodePage, 950);
}

TEST(CTLArchive, ADescriptorWithoutLanguageOrCodePageWritesTheDefaultHead) {
  CTLLangEncode empty;
  CTLSmartBuffer buffer;
  { CTLArchive archive(&buffer, CTLArchive::store, &empty); }
  EXPECT_EQ(Bytes(buffer), kDefaultHead);
}

// 1e20 and -1e20 clamp to INT_MAX and INT_MIN, and NaN reads as 0.
TEST(CTLArchive, OutOfRangeAndNanDoublesSaturateWhenReadAsIntegers) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    const double doubles[] = {1e20, -1e20, std::nan("")};
    archive.WriteData(doubles, 3);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  int values[3] = {};
  ASSERT_EQ(archive.ReadData(values, 3), 0);
  EXPECT_EQ(values[0], INT_MAX);
  EXPECT_EQ(values[1], INT_MIN);
  EXPECT_EQ(values[2], 0);
}

// A null text and "" both store an empty text item after the 32-byte head, and reading an empty
// item empties the target string.
TEST(CTLArchive, TextsRoundTripAndAnEmptyTextEmptiesTheString) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    EXPECT_EQ(archive.WriteString("plain ascii"), 0);
    EXPECT_EQ(archive.WriteString(""), 0);
    EXPECT_EQ(archive.WriteString(nullptr), 0);
  }
  EXPECT_EQ(Bytes(buffer).substr(32), Item(0x21, "plain ascii") + Item(0x21, "") + Item(0x21, ""));
  CTLArchive archive(&buffer, CTLArchive::load);
  tlstring text;
  EXPECT_EQ(archive.ReadString(text), 0);
  EXPECT_STREQ(text.c_str(), "plain ascii");
  EXPECT_EQ(archive.ReadString(text), 0);
  EXPECT_TRUE(text.empty());
}

// 65535 is the largest length the 16-bit field can hold; 70000 bytes are refused before anything
// is written.
TEST(CTLArchive, ATextAboveTheItemLimitIsRefusedAndNothingIsWritten) {
  CTLSmartBuffer buffer;
  CTLArchive archive(&buffer, CTLArchive::store);
  const std::string before = Bytes(buffer);
  EXPECT_EQ(archive.WriteString(std::string(70000, 'a').c_str()), TLARC_TOO_LARGE);
  EXPECT_EQ(Bytes(buffer), before);
  EXPECT_EQ(archive.WriteString(std::string(65535, 'a').c_str()), 0);
}

// A 3-byte tail is too short for an item header and gives NO_ITEM. Eight bytes give a header that
// promises 8 bytes of data with only 4 present, so SHORT_DATA. A length of 0xFFFF over 10 bytes
// also gives SHORT_DATA. A byte other than '[' gives NOT_ITEM, and the header with type 0x40 gives
// ZERO_SIZE.
TEST(CTLArchive, DamagedDataGivesItsCodeWithoutReadingPastTheEnd) {
  const std::string body = Item(0x44, Raw<int>({1, 2}));
  struct Case {
    std::string data;
    int code;
  } const cases[] = {
      {kDefaultHead + body.substr(0, 3), TLARC_NO_ITEM},
      {kDefaultHead + body.substr(0, 8), TLARC_SHORT_DATA},
      {kDefaultHead + "[\x44\xFF\xFF" + std::string(10, 'x'), TLARC_SHORT_DATA},
      {kDefaultHead + "x" + body, TLARC_NOT_ITEM},
      {kDefaultHead + std::string("[\x40\x04\x00", 4) + "abcd", TLARC_ZERO_SIZE},
  };
  for (const Case& c : cases) {
    // The exact bytes on the heap, so a read past them would be caught by a sanitizer.
    std::vector<char> exact(c.data.begin(), c.data.end());
    CTLArchive archive(exact.data(), static_cast<int>(exact.size()), CTLArchive::load);
    int values[2] = {};
    EXPECT_EQ(archive.ReadData(values, 2), c.code) << c.data.size();
  }
}

// These data have no head, so scanning starts at byte 0. SkipToNextBaseData passes bytes until it
// finds a marker and stops on it. It returns 0 for an item, -2 for a begin frame and -3 for "}}",
// and -1 with nothing left when it finds no marker. In the second case "[\x10.." is passed over
// and the scan stops at "}}ab".
TEST(CTLArchive, SkipToNextBaseDataFindsItemsAndFrames) {
  struct Case {
    std::string data;
    int result;
    std::size_t left;  // bytes from the position to the end
  } const cases[] = {
      {"xx" + Item(0x11, "a"), 0, 5},
      {"x[\x10" + std::string("..") + "}}ab", -3, 4},
      {"xy" + BeginFrame("ArcPoint"), -2, 36},
      {"plain", -1, 0},
  };
  for (const Case& c : cases) {
    std::string data = c.data;
    CTLArchive archive(data.data(), static_cast<int>(data.size()), CTLArchive::load);
    EXPECT_EQ(archive.SkipToNextBaseData(), c.result) << c.data;
    int left = 0;
    while (archive._read_buffer(1) != nullptr) ++left;
    EXPECT_EQ(static_cast<std::size_t>(left), c.left) << c.data;
  }
}

// With a null pointer, ReadObject creates an object of the stored class and the caller deletes it.
TEST(CTLArchive, ObjectsRoundTripThroughTheirRegisteredClass) {
  CTLSmartBuffer buffer;
  ArcLabeledPoint written;
  written.x = 3;
  written.y = 4;
  written.label = "corner";
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteObject(&written), 0);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  CTLObject* loaded = nullptr;
  ASSERT_EQ(archive.ReadObject(loaded), 0);
  auto* point = dynamic_cast<ArcLabeledPoint*>(loaded);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->x, 3);
  EXPECT_EQ(point->y, 4);
  EXPECT_STREQ(point->label.c_str(), "corner");
  delete loaded;
}

// A null expected class creates the stored class. When one of the two classes derives from the
// other, the more derived one is created. For an unrelated class such as CTLKey2Value, nothing is
// created but the result is still 0.
TEST(CTLArchive, TheClassLoadedFollowsTheDerivationRules) {
  struct Case {
    const TLRuntimeClass* stored;
    const TLRuntimeClass* expected;
    const TLRuntimeClass* created;  // null: nothing
  } const cases[] = {
      {ArcPoint::GetThisClass(), nullptr, ArcPoint::GetThisClass()},
      {ArcPoint::GetThisClass(), ArcLabeledPoint::GetThisClass(), ArcLabeledPoint::GetThisClass()},
      {ArcLabeledPoint::GetThisClass(), ArcPoint::GetThisClass(), ArcLabeledPoint::GetThisClass()},
      {ArcPoint::GetThisClass(), CTLKey2Value::GetThisClass(), nullptr},
  };
  for (const Case& c : cases) {
    CTLSmartBuffer buffer;
    {
      std::unique_ptr<CTLObject> source(c.stored->CreateObject());
      CTLArchive archive(&buffer, CTLArchive::store);
      ASSERT_EQ(archive.WriteObject(source.get()), 0);
    }
    CTLArchive archive(&buffer, CTLArchive::load);
    CTLObject* loaded = nullptr;
    EXPECT_EQ(archive.ReadObject(loaded, c.expected), 0);
    EXPECT_EQ(loaded != nullptr ? loaded->GetRuntimeClass() : nullptr, c.created)
        << c.stored->m_lpszClassName;
    delete loaded;
  }
}

// The 'n' in the name field marks a null object, so ReadObject leaves the pointer null and returns
// 0.
TEST(CTLArchive, ANullObjectFrameCreatesNothing) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteObject(nullptr, ArcPoint::GetThisClass()), 0);
  }
  EXPECT_EQ(Bytes(buffer).substr(32), BeginFrame("ArcPoint", true) + EndFrame("ArcPoint", true));
  CTLArchive archive(&buffer, CTLArchive::load);
  CTLObject* loaded = nullptr;
  EXPECT_EQ(archive.ReadObject(loaded, nullptr), 0);
  EXPECT_EQ(loaded, nullptr);
}

// Both frames of the unregistered class are passed over without changing the target: held keeps x
// = 0 and none stays null. The third read then reaches the registered frame and sets held.x to 2.
TEST(CTLArchive, AFrameOfAnUnregisteredClassIsPassedOver) {
  TLRuntimeClass ghost = UnregisteredRecord("ArcGhost");
  CTLSmartBuffer buffer;
  ArcPoint point;
  point.x = 1;
  ArcPoint second;
  second.x = 2;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteObject(&point, &ghost), 0);
    ASSERT_EQ(archive.WriteObject(&point, &ghost), 0);
    ASSERT_EQ(archive.WriteObject(&second), 0);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  ArcPoint held;
  CTLObject* loaded = &held;
  EXPECT_EQ(archive.ReadObject(loaded, nullptr), 0);
  EXPECT_EQ(loaded, &held);
  EXPECT_EQ(held.x, 0);
  CTLObject* none = nullptr;
  EXPECT_EQ(archive.ReadObject(none, nullptr), 0);
  EXPECT_EQ(none, nullptr);
  ASSERT_EQ(archive.ReadObject(loaded), 0);
  EXPECT_EQ(held.x, 2);
}

// ArcPoint's load leaves the first object's note item unread, so ReadObject must skip to that
// frame's end before the second object can read from its own frame.
TEST(CTLArchive, ItemsTheReaderLeavesAreSkippedToTheEndFrame) {
  CTLSmartBuffer buffer;
  ArcPoint noted;
  noted.x = 5;
  noted.note = "never read back";
  ArcPoint next;
  next.x = 6;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    archive.WriteObject(&noted);
    archive.WriteObject(&next);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  ArcPoint first;
  ArcPoint second;
  CTLObject* a = &first;
  CTLObject* b = &second;
  EXPECT_EQ(archive.ReadObject(a), 0);
  EXPECT_EQ(archive.ReadObject(b), 0);
  EXPECT_EQ(first.x, 5);
  EXPECT_EQ(second.x, 6);
}

// Byte 34 is the first CRC byte of the first begin frame, just after the 32-byte head and "{{".
// ReadObject reports BAD_CRC, and SkipToNextObject moves to the second frame. Past the last frame
// it returns -1, and ReadObject then gives NO_OBJECT.
TEST(CTLArchive, ADamagedFrameCrcIsReportedAndSkippedToTheNextFrame) {
  CTLSmartBuffer buffer;
  ArcPoint first;
  first.x = 1;
  ArcPoint second;
  second.x = 2;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    archive.WriteObject(&first);
    archive.WriteObject(&second);
  }
  int length = 0;
  buffer.GetDataBuffer(length)[32 + 2] ^= 0x5A;
  CTLArchive archive(&buffer, CTLArchive::load);
  ArcPoint loaded;
  CTLObject* object = &loaded;
  EXPECT_EQ(archive.ReadObject(object), TLARC_BAD_CRC);
  EXPECT_EQ(archive.SkipToNextObject(), 0);
  EXPECT_EQ(archive.ReadObject(object), 0);
  EXPECT_EQ(loaded.x, 2);
  EXPECT_EQ(archive.SkipToNextObject(), -1);
  EXPECT_EQ(archive.ReadObject(object), TLARC_NO_OBJECT);
}

// Names of 1 to 30 characters are accepted, while 31 characters and an empty name return
// BAD_CLASS_NAME. A null object with a null class returns NO_CLASS.
TEST(CTLArchive, ClassNamesHoldOneToThirtyCharacters) {
  const std::string thirty(30, 'N');
  const std::string thirtyOne(31, 'N');
  struct Case {
    const char* name;
    int result;
  } const cases[] = {
      {thirty.c_str(), 0}, {thirtyOne.c_str(), TLARC_BAD_CLASS_NAME}, {"", TLARC_BAD_CLASS_NAME}};
  for (const Case& c : cases) {
    TLRuntimeClass record = UnregisteredRecord(c.name);
    CTLSmartBuffer buffer;
    CTLArchive archive(&buffer, CTLArchive::store);
    ArcPoint point;
    EXPECT_EQ(archive.WriteObject(&point, &record), c.result) << c.name;
  }
  CTLSmartBuffer buffer;
  CTLArchive archive(&buffer, CTLArchive::store);
  EXPECT_EQ(archive.WriteObject(nullptr, nullptr), TLARC_NO_CLASS);
}

TEST(CTLArchive, ReadsADiskFileThroughTheWindowAcrossItsBoundary) {
  TempTree tree;
  // The second item starts 2 bytes before the 4096-byte boundary.
  const std::string filler(4096 - 32 - 4 - 2 - 4, 'f');
  std::string tail(3000, '\0');
  // Taking each byte's index modulo 251 gives a repeating pattern, so a block read from the wrong
  // offset would not compare equal.
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>(i % 251);
  ASSERT_TRUE(tree.MakeFile("w.bin", kDefaultHead + Item(0x11, filler) + "ab" + Item(0x11, tail)));
  CTLFileObj file;
  ASSERT_EQ(file.Open(tree.Path("w.bin").c_str(), 0x2004), 0);
  CTLArchive archive(&file, CTLArchive::load);
  std::vector<char> first(filler.size());
  ASSERT_EQ(archive.ReadData(first.data(), static_cast<int>(first.size())), 0);
  // Consumes the "ab" between the two items, so the next ReadData starts at the second item's
  // header. Its 3000 bytes run past the 4096-byte window and must come back intact.
  ASSERT_NE(archive._read_buffer(2), nullptr);
  std::vector<char> second(tail.size());
  ASSERT_EQ(archive.ReadData(second.data(), static_cast<int>(second.size())), 0);
  EXPECT_EQ(std::string(second.begin(), second.end()), tail);
  char more = 0;
  EXPECT_EQ(archive.ReadData(&more, 1), TLARC_NO_ITEM);
}

// The head and _read_buffer(100) take 132 bytes. A request for 8000 bytes, more than the 4868 that
// remain, returns null, and the following request for exactly 4868 bytes still returns them from
// offset 132.
TEST(CTLArchive, AWindowRequestTheFileCannotMeetGivesBackWhatItRead) {
  TempTree tree;
  std::string content = kDefaultHead;
  for (int i = 0; content.size() < 5000; ++i) content += static_cast<char>('a' + i % 26);
  ASSERT_TRUE(tree.MakeFile("s.bin", content));
  CTLFileObj file;
  ASSERT_EQ(file.Open(tree.Path("s.bin").c_str(), 0x2004), 0);
  CTLArchive archive(&file, CTLArchive::load);
  ASSERT_NE(archive._read_buffer(100), nullptr);
  EXPECT_EQ(archive._read_buffer(8000), nullptr);
  EXPECT_EQ(file.GetPosition(), 4096) << "the bytes past the first window went back to the file";
  const char* rest = archive._read_buffer(5000 - 132);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(std::string(rest, 5000 - 132), content.substr(132));
}

// The item promises 5000 bytes, but a backend read fails, so ReadData reports SHORT_DATA. The 4096
// - 36 data bytes already read stay available to _read_buffer.
TEST(CTLArchive, AFailingFileReadIsAShortItemAndKeepsWhatWasRead) {
  const std::string block(5000, 'z');
  const std::string data = kDefaultHead + Item(0x11, block);
  auto* backend = new FaultyFileBase;
  backend->OpenMemFile(const_cast<char*>(data.data()), static_cast<int>(data.size()), 0);
  backend->FailRead(2, TL_FILE_IO_ERROR);
  FileObjWithBackend file;
  file.AttachBackend(backend, 0x2000);
  CTLArchive archive(&file, CTLArchive::load);
  std::vector<char> values(block.size());
  EXPECT_EQ(archive.ReadData(values.data(), static_cast<int>(values.size())), TLARC_SHORT_DATA);
  const char* kept = archive._read_buffer(4096 - 36);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(kept, 4096 - 36), block.substr(0, 4096 - 36));
}

// The archive loads the header and item just written to the memory file opened with a null path,
// with no disk file involved.
TEST(CTLArchive, ReadsAMemoryFileInPlace) {
  const std::string data = kDefaultHead + Item(0x44, Raw<int>({31}));
  CTLFileObj file;
  ASSERT_EQ(file.Open(nullptr, 0x3000), 0);
  ASSERT_EQ(file.Write(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  CTLArchive archive(&file, CTLArchive::load);
  int value = 0;
  EXPECT_EQ(archive.ReadData(&value, 1), 0);
  EXPECT_EQ(value, 31);
}
