/*
 * Tests CTLKey2Value, a map of keys to string values, and TL_ParseParamString, the splitter its
 * parsers use. Text is read in a line form, with keys lower-cased and values trimmed, and in a URL
 * form of &-separated pairs with no percent decoding. Buffers and files may declare a code page in
 * a #@language= first line. The tests also cover how setters treat null and empty input, how
 * CombineToString renders pairs and refuses pairs that would read back differently, cloning,
 * creation by class name, and archive round trips.
 */
#include "util/CTLKey2Value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "file/CTLArchive.h"
#include "file/TLRuntimeClass.h"
#include "util/CFunctorHandle.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLParseParamString.h"
#include "support/TempTree.h"

using namespace pendrel;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Pairs are collected in ForEach order, so comparisons also check iteration order.
Pairs Entries(const CTLKey2Value& map) {
  Pairs pairs;
  map.ForEach([&](const char* key, const char* value) { pairs.emplace_back(key, value); });
  return pairs;
}

// GetDataBuffer reports the length through its argument; a null buffer counts as empty.
std::string Contents(const CTLSmartBuffer& buffer) {
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return data != nullptr ? std::string(data, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

TEST(CTLKey2Value, ParsesLinesWithLowerCaseKeysAndTrimmedValues) {
  CTLKey2Value map;
  // A length of -1 reads up to the terminator, here giving the keys name and age.
  map.ParseTextLine("Name= Alice \r\nAGE=30\r\n", -1);
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_STREQ(map.GetValue("NAME").c_str(), "Alice");
  EXPECT_STREQ(map.GetValueRef("age"), "30");
  // GetValueRefQuick takes the key exactly as stored, without lower-casing, so the mixed-case Name
  // misses.
  EXPECT_STREQ(map.GetValueRefQuick(CString("name")), "Alice");
  EXPECT_EQ(map.GetValueRefQuick(CString("Name")), nullptr);
}

TEST(CTLKey2Value, ParsesTheUrlFormWithoutDecoding) {
  struct Row {
    const char* text;
    int len;
    Pairs expected;
  } const rows[] = {
      {"a=1&b=&c&=4&d=x=y", -1, {{"a", "1"}, {"b", ""}, {"d", "x=y"}}},
      {"%41=%20", -1, {{"%41", "%20"}}},
      {"k=1&k=2", -1, {{"k", "2"}}},
      {"a=1&b=2", 7, {{"a", "1"}, {"b", "2"}}},
      {"a=1&b=2", 5, {{"a", "1"}}},
      {" =x& b = 2 ", -1, {{"b", "2"}}},
  };
  // Per row: a pair with no '=' or an empty key is skipped, and the first '=' splits, so later
  // ones stay in the value. A repeated key keeps its last value. A length shorter than the text
  // cuts it: length 5 leaves a=1&b, whose b has no '='. Keys and values are trimmed, so " =x" has
  // an empty key.
  for (const Row& row : rows) {
    CTLKey2Value map;
    map.ParseTextURL(row.text, row.len);
    for (const auto& [key, value] : row.expected)
      EXPECT_STREQ(map.GetValueRef(key.c_str()), value.c_str()) << row.text << " " << key;
    EXPECT_EQ(map.GetCount(), static_cast<int>(row.expected.size())) << row.text;
  }
  // The size minus one covers the embedded null, but parsing stops there, so b=2 is never read.
  const char embedded[] = "a=1\0b=2";
  CTLKey2Value map;
  map.ParseTextURL(embedded, sizeof embedded - 1);
  EXPECT_EQ(Entries(map), (Pairs{{"a", "1"}}));
  // A second parse adds to the same map; the later k replaces the earlier one and the empty line
  // adds nothing.
  map.ParseTextLine("k=1\nk=2\n\n", -1);
  EXPECT_STREQ(map.GetValueRef("k"), "2");
}

// The rows read as bits: 1 lower-cases the key, 2 the value, and 4 trims both; mode 8 yields no
// pair for this text.
TEST(TLParseParamString, ModesSelectLowerCasingAndTrimming) {
  struct Row {
    int mode;
    Pairs expected;
  } const rows[] = {
      {0, {{" Key ", " Val "}}}, {1, {{" key ", " Val "}}}, {2, {{" Key ", " val "}}},
      {3, {{" key ", " val "}}}, {4, {{"Key", "Val"}}},     {5, {{"key", "Val"}}},
      {7, {{"key", "val"}}},     {8, {}},
  };
  for (const Row& row : rows) {
    Pairs seen;
    auto collect = [&](const char* key, const char* value) { seen.emplace_back(key, value); };
    // Length 11 is the whole text; in the separator string, '=' splits key from value and '\n'
    // splits pairs.
    TL_ParseParamString(" Key = Val ", 11, "=\n", collect, row.mode);
    EXPECT_EQ(seen, row.expected) << row.mode;
  }
}

// A break_exception from the handler ends parsing inside TL_ParseParamString without escaping it,
// and the two pairs stored before stay. Length 15 is the whole text.
TEST(TLParseParamString, ABreakFromTheHandlerKeepsThePairsBefore) {
  CTLKey2Value map;
  // store forwards each pair it is called with into map.
  CFunctorHandle store(&map);
  int calls = 0;
  auto handler = [&](const char* key, const char* value) {
    if (++calls == 3) throw break_exception();
    store(key, value);
  };
  EXPECT_NO_THROW(TL_ParseParamString("a=1\nb=2\nc=3\nd=4", 15, "=\n", handler, 5));
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_STREQ(map.GetValueRef("b"), "2");
  EXPECT_EQ(map.GetValueRef("c"), nullptr);
}

TEST(CTLKey2Value, SettersIgnoreMissingKeysAndValues) {
  CTLKey2Value map;
  // A null value, an empty key and a null key are all ignored, and SetRawValue likewise refuses a
  // null key or value.
  map.SetValue("k", static_cast<const char*>(nullptr));
  map.SetValue("", "v");
  map.SetValue(nullptr, "v");
  map.SetRawValue(nullptr, "v");
  map.SetRawValue("k", nullptr);
  EXPECT_EQ(map.GetCount(), 0);

  // An empty value is still stored, and HasValue returns 1 and overwrites its argument with it.
  map.SetValue("Key", "");
  CString value("unchanged");
  EXPECT_EQ(map.HasValue("KEY", value), 1);
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_STREQ(map.GetValueRef("key"), "");
  value = "unchanged";
  // On a miss HasValue returns 0 and leaves its argument as it was.
  EXPECT_EQ(map.HasValue("other", value), 0);
  EXPECT_EQ(map.HasValue(nullptr, value), 0);
  EXPECT_STREQ(value.c_str(), "unchanged");

  map.SetValue("Count", 42);
  EXPECT_STREQ(map.GetValue("count").c_str(), "42");
  // SetRawValue keeps the key's case, so only the exact quick lookup finds Raw, while GetValueRef
  // looks for lower-cased raw and misses.
  map.SetRawValue("Raw", "r");
  EXPECT_STREQ(map.GetValueRefQuick(CString("Raw")), "r");
  EXPECT_EQ(map.GetValueRef("raw"), nullptr);
  EXPECT_TRUE(map.GetValue(nullptr).IsEmpty());
  EXPECT_EQ(map.GetValueRef(""), nullptr);

  // RemoveKey lower-cases the key as well, returns 1 for the entry it removes, and 0 once the key
  // is gone.
  EXPECT_EQ(map.RemoveKey("COUNT"), 1);
  EXPECT_EQ(map.RemoveKey("count"), 0);
  EXPECT_EQ(map.RemoveKey(nullptr), 0);
}

TEST(CTLKey2Value, CombinesPairsInIterationOrder) {
  CTLKey2Value empty;
  CTLSmartBuffer out;
  // Even an empty map renders successfully, as just the two closing null bytes.
  ASSERT_NE(empty.CombineToString(out, nullptr), nullptr);
  EXPECT_EQ(Contents(out), std::string(2, '\0'));

  CTLKey2Value map;
  map.SetValue("a", "1");
  map.SetValue("b", "x y");
  CTLSmartBuffer lines;
  // A one-character separator joins key and value; each pair ends with a newline and two null
  // bytes close the text.
  const char* text = map.CombineToString(lines, ":");
  ASSERT_NE(text, nullptr);
  std::string expected;
  for (const auto& [key, value] : Entries(map)) expected += key + ":" + value + "\n";
  EXPECT_EQ(Contents(lines), expected + std::string(2, '\0'));

  CTLSmartBuffer url;
  // With "=&" the pairs render in the URL form, which ParseTextURL reads back as the same pairs.
  map.CombineToString(url, "=&");
  CTLKey2Value again;
  again.ParseTextURL(Contents(url).c_str(), -1);
  EXPECT_EQ(Entries(again), Entries(map));
}

TEST(CTLKey2Value, RefusesToRenderWhatWouldInjectPairs) {
  struct Row {
    std::string key;
    const char* value;
    const char* separators;
  } const rows[] = {
      {"password", "x\nrole=admin", nullptr},
      {"a=b", "1", nullptr},
      {"a\nb", "1", nullptr},
      {"q", "1&x=2", "=&"},
  };
  // Each row puts a separator into a key, or the pair separator into a value, so the text would
  // read back as other pairs. CombineToString then returns null and leaves out as it was, head
  // included. With null separators, '=' and newline are the characters checked.
  for (const Row& row : rows) {
    CTLKey2Value map;
    map.SetValue("user", "alice");
    CString key(row.key.data(), static_cast<int>(row.key.size()));
    map.SetValueAt(key, row.value);
    CTLSmartBuffer out;
    out.AppendString("head");
    EXPECT_EQ(map.CombineToString(out, row.separators), nullptr) << row.value;
    EXPECT_EQ(Contents(out), "head") << row.value;
  }
  CTLKey2Value fine;
  fine.SetValue("q", "a=b c");
  CTLSmartBuffer out;
  EXPECT_NE(fine.CombineToString(out, "=&"), nullptr);
  // An '=' inside a value is allowed, since parsing splits at the first one; the text is q=a=b c&,
  // then two null bytes, 10 bytes in all.
  EXPECT_EQ(Contents(out), std::string("q=a=b c&\0\0", 10));
}

TEST(CTLKey2Value, ParsesBuffersInTheirDeclaredCodePage) {
  std::string utf8 = "#@language=zh_CN.utf-8\nName=\xE4\xB8\xAD\xE6\x96\x87\n";
  CTLKey2Value map;
  // The header declares UTF-8, so the stored value's bytes differ from the input. The header line
  // itself is kept as an entry under its key.
  EXPECT_EQ(map.ParseFromBuffer(utf8.data(), static_cast<int>(utf8.size())), 0);
  EXPECT_STREQ(map.GetValueRef("name"), "\xD6\xD0\xCE\xC4");
  EXPECT_STREQ(map.GetValueRef("#@language"), "zh_CN.utf-8");

  std::string gbk = "name=\xD6\xD0\xCE\xC4\n";
  CTLKey2Value plain;
  // Without a header the bytes are stored unchanged.
  EXPECT_EQ(plain.ParseFromBuffer(gbk.data(), static_cast<int>(gbk.size())), 0);
  EXPECT_STREQ(plain.GetValueRef("name"), "\xD6\xD0\xCE\xC4");

  // Null data, or a length of zero or less, returns -1.
  EXPECT_EQ(plain.ParseFromBuffer(nullptr, 5), -1);
  EXPECT_EQ(plain.ParseFromBuffer(gbk.data(), 0), -1);
  EXPECT_EQ(plain.ParseFromBuffer(gbk.data(), -3), -1);
}

TEST(CTLKey2Value, IsCreatableByNameAndClonesKeepTheOrder) {
  CTLObject* object = TLRuntimeClass::CreateObject("CTLKey2Value");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetRuntimeClass(), CTLKey2Value::GetThisClass());
  CTLKey2Value* created = static_cast<CTLKey2Value*>(object);
  EXPECT_EQ(created->GetCount(), 0);
  delete object;

  CTLKey2Value source;
  for (int i = 0; i < 300; ++i) source.SetValue(("key" + std::to_string(i)).c_str(), i);
  const Pairs before = Entries(source);
  // Cloning a map into itself keeps entries and order; cloning into a map that holds entries
  // replaces them.
  source.Clone(source);
  EXPECT_EQ(Entries(source), before);
  CTLKey2Value copy;
  copy.SetValue("stale", "x");
  copy.Clone(source);
  EXPECT_EQ(Entries(copy), before);
}

TEST(CTLKey2Value, ParsesWholeFilesInTheirDeclaredCodePage) {
  testsupport::TempTree tree;
  ASSERT_TRUE(tree.MakeFile("utf8.txt", "#@language=zh_CN.utf-8\nName=\xE4\xB8\xAD\xE6\x96\x87\nB = 2\n"));
  ASSERT_TRUE(tree.MakeFile("empty.txt", ""));
  CTLKey2Value map;
  EXPECT_EQ(map.ParseFromFile(tree.Path("utf8.txt").c_str()), 0);
  EXPECT_STREQ(map.GetValueRef("name"), "\xD6\xD0\xCE\xC4");
  EXPECT_STREQ(map.GetValueRef("b"), "2");
  // An empty file succeeds and adds nothing, so the count stays at 3: header, name and b.
  EXPECT_EQ(map.ParseFromFile(tree.Path("empty.txt").c_str()), 0);
  EXPECT_EQ(map.GetCount(), 3);
  // A missing file, a directory, an empty path and a null path all return -1 and leave the map as
  // it was.
  for (const std::string& path : {tree.Path("missing.txt"), tree.root(), std::string()}) {
    EXPECT_EQ(map.ParseFromFile(path.c_str()), -1) << path;
  }
  EXPECT_EQ(map.ParseFromFile(nullptr), -1);
  EXPECT_EQ(map.GetCount(), 3);
}

TEST(CTLKey2Value, StoresInAnArchiveAndLoadsTheSameEntries) {
  CTLKey2Value map;
  map.ParseTextLine("Account=1001\nname=Li Lei\nempty=\n", -1);
  CTLSmartBuffer buffer;
  {
    // The store archive lives in its own scope, so it is destroyed before a load archive reads the
    // same buffer.
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteObject(&map), 0);
  }
  CTLArchive archive(&buffer, CTLArchive::load);
  CTLKey2Value* loaded = nullptr;
  // operator>> creates a new CTLKey2Value from the archive, and the caller must delete it.
  archive >> loaded;
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(Entries(*loaded), Entries(map));
  delete loaded;
}

TEST(CTLKey2Value, LoadingStopsAtTheFirstFailedReadWhateverTheCountSays) {
  CTLKey2Value map;
  map.SetValue("a", "1");
  map.SetValue("b", "2");
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    ASSERT_EQ(archive.WriteObject(&map), 0);
  }
  int length = 0;
  char* data = buffer.GetDataBuffer(length);
  const int huge = 1000000;
  std::memcpy(data + 32 + 36 + 4, &huge, sizeof huge);  // the count item's value
  CTLArchive archive(&buffer, CTLArchive::load);
  CTLKey2Value loaded;
  loaded.SetValue("stale", "x");
  CTLObject* object = &loaded;
  // Even with the count inflated, ReadObject stops at the first failed read and returns 0; the map
  // holds the archived pairs only, and the stale entry is gone.
  EXPECT_EQ(archive.ReadObject(object), 0);
  EXPECT_EQ(Entries(loaded), Entries(map));
}
