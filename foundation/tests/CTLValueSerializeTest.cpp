#include <gtest/gtest.h>

#include <string>

#include "file/CTLArchive.h"
#include "file/CTLValue.h"
#include "support/CTLTestObject.h"
#include "support/RandomValueGenerator.h"
#include "util/CTLSmartBuffer.h"

using namespace pendrel;
using testsupport::RandomValueGenerator;

namespace {

CTLValue RoundTrip(CTLValue& value) {
  CTLSmartBuffer buffer;
  {
    CTLArchive archive(&buffer, CTLArchive::store);
    value.Serialize(archive);
  }
  CTLValue loaded("stale text to be released", static_cast<unsigned long>(-1));
  CTLArchive archive(&buffer, CTLArchive::load);
  loaded.Serialize(archive);
  return loaded;
}

std::string Bytes(const CTLValue& value) {
  int length = 0;
  const void* data = value.GetDataBuffer(length);
  return data != nullptr && length >= 0
             ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(length))
             : std::string();
}

}  // namespace

TEST(CTLValue, EveryKindRoundTripsThroughAnArchive) {
  RandomValueGenerator generator(20261213);
  for (int kind = 0; kind < RandomValueGenerator::kKindCount; ++kind) {
    for (int round = 0; round < 50; ++round) {
      CTLValue value = generator.NextValue(static_cast<RandomValueGenerator::Kind>(kind));
      value.SetOutputFormat(value.IsString() || value.GetKind() == TLVT_MEMO ? 0 : 3,
                            TLVF_DECIMALS);
      const CTLValue loaded = RoundTrip(value);
      ASSERT_EQ(loaded.GetType(), value.GetType()) << kind << " " << value.GetString().c_str();
      EXPECT_STREQ(loaded.GetString().c_str(), value.GetString().c_str());
      EXPECT_EQ(loaded.GetLongLong(), value.GetLongLong());
      if (value.GetKind() == TLVT_MEMO) {
        EXPECT_EQ(Bytes(loaded), Bytes(value));
      }
    }
  }
}

TEST(CTLValue, AMemoIsArchivedCutAt4096Bytes) {
  std::string memo(5000, '\0');
  for (std::size_t i = 0; i < memo.size(); ++i) memo[i] = static_cast<char>(i % 253 + 1);
  CTLValue value;
  value.SetMemo(memo.data(), memo.size());
  const CTLValue loaded = RoundTrip(value);
  EXPECT_EQ(loaded.GetKind(), TLVT_MEMO);
  EXPECT_EQ(Bytes(loaded), memo.substr(0, 4096));
}

TEST(CTLValue, SharedValuesLoadAsNullValues) {
  int target = 0;
  CTLValue pointer;
  pointer = static_cast<void*>(&target);
  CTLValue object;
  object = static_cast<CTLObject*>(new testsupport::CTLTestObject);
  const int liveBefore = testsupport::CTLTestObject::LiveCount();
  for (CTLValue* value : {&pointer, &object}) {
    const CTLValue loaded = RoundTrip(*value);
    EXPECT_EQ(loaded.GetType(), 0);
    EXPECT_TRUE(loaded.IsNull());
    EXPECT_EQ(loaded.GetPointer(), nullptr);
  }
  EXPECT_EQ(testsupport::CTLTestObject::LiveCount(), liveBefore);
}

TEST(CTLValue, ALoadThatFindsNoValueLeavesANullValue) {
  CTLSmartBuffer buffer;
  { CTLArchive archive(&buffer, CTLArchive::store); }
  CTLArchive archive(&buffer, CTLArchive::load);
  CTLValue value(12);
  value.Serialize(archive);
  EXPECT_EQ(value.GetType(), 0);
}
