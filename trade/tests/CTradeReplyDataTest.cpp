/*
 * Checks how CTradeReplyData parses and resets its state, and how CTradeResponse holds a reply
 * through reference-counted pointers. ParseReplyData keeps name=value lines as pairs and otherwise
 * keeps the whole text. Empty resets context, types, options, table, raw data and text but keeps
 * the pairs. CountedReply exposes the count and flags its own destruction, so the response tests
 * can see references taken by copies and given back on release or replacement.
 */
#include "trade_client/CTradeReplyData.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Hd10Builder.h"
#include "trade_client/CTradeResponse.h"
#include "util/CTLRefPtr.h"

namespace {

// Exposes the count and notes its own destruction.
class CountedReply : public CTradeReplyData {
 public:
  // Holds a reference to the caller's flag, which must outlive the reply.
  explicit CountedReply(bool& destroyed) : m_destroyed(destroyed) {}
  // Runs when the last reference goes, which lets the tests see the reply freed.
  ~CountedReply() override { m_destroyed = true; }
  using EnableRefPtr::RefCount;

 private:
  bool& m_destroyed;
};

// Text made of name=value lines yields pairs and no kept text; XML, or text without pairs, yields
// no pairs and is kept whole.
TEST(CTradeReplyData, ParseReplyDataKeepsPairsOrText) {
  const struct {
    const char* text;
    int pairs;
    const char* kept;
  } cases[] = {
      {"errorcode=-1\nerrormsg=refused\n", 2, ""},
      {"<?XML version=\"1.0\"?><r a=\"1\"/>", 0, "<?XML version=\"1.0\"?><r a=\"1\"/>"},
      {"a notice without pairs", 0, "a notice without pairs"},
  };
  for (const auto& c : cases) {
    CTradeReplyData reply;
    reply.ParseReplyData(c.text, -1);
    EXPECT_EQ(reply.GetCount(), c.pairs) << c.text;
    EXPECT_STREQ(reply.GetText().c_str(), c.kept) << c.text;
  }
}

// A parsed pair replaces the existing pair of the same name (-11 becomes -12), and GetReplyLong
// gives 0 for a missing name.
TEST(CTradeReplyData, ParsedPairsJoinThePairsAlreadyThere) {
  CTradeReplyData reply;
  reply.SetValue("errorcode", "-11");
  reply.ParseReplyData("errorcode=-12\nl_data=x", -1);
  EXPECT_EQ(reply.GetReplyLong("errorcode"), -12);
  EXPECT_EQ(reply.GetReplyLong("missing"), 0);
  EXPECT_STREQ(reply.GetValueRef("l_data"), "x");
}

// Only bits under the mask change: HAS_TABLE and then RESULT_SERVER_ERROR under the result mask
// give 0x1002, and clearing the result mask leaves 0x1000.
TEST(CTradeReplyData, OptionsChangeOnlyUnderTheirMask) {
  CTradeReplyData reply;
  reply.SetReplyOption(CTradeReplyData::OPTION_HAS_TABLE, CTradeReplyData::OPTION_HAS_TABLE);
  reply.SetReplyOption(CTradeReplyData::RESULT_SERVER_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
  EXPECT_EQ(reply.GetReplyOption(0xFFFFFFFF), 0x1002u);
  reply.SetReplyOption(0, CTradeReplyData::OPTION_RESULT_MASK);
  EXPECT_EQ(reply.GetReplyOption(0xFFFFFFFF), 0x1000u);
}

TEST(CTradeReplyData, EmptyClearsEverythingButThePairs) {
  CTradeReplyData reply;
  reply.SetValue("zjzh", "880001");
  reply.SetContextData(5, 6, 1537);
  reply.SetReplyType(0x605);
  reply.SetReplyOption(0x1002, 0xFFFFFFFF);
  // Raw data appends, so "abc" then "de" reads back as "abcde" with length 5.
  reply.SetReceiveRawData("abc", 3);
  reply.SetReceiveRawData("de", 2);
  reply.ParseReplyData("plain text", -1);
  const std::string table = testsupport::buildHd10({{0x3000 | 1, 0, 0x40}}, {{1}});
  reply.GetTable().ParseBuffer(table.data(), static_cast<int>(table.size()), nullptr);
  int length = 0;
  EXPECT_EQ(std::string(reply.GetReceiveRawData(length), 5), "abcde");

  reply.Empty();
  EXPECT_EQ(reply.GetContextId(), 0u);
  EXPECT_EQ(reply.GetSequence(), 0u);
  EXPECT_EQ(reply.GetRequestType(), 0);
  EXPECT_EQ(reply.GetReplyType(), 0);
  EXPECT_EQ(reply.GetReplyOption(0xFFFFFFFF), 0u);
  EXPECT_EQ(reply.GetTable().GetRowCount(), 0);
  EXPECT_EQ(reply.GetTable().GetColumnCount(), 0);
  reply.GetReceiveRawData(length);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(reply.GetText().empty());
  EXPECT_STREQ(reply.GetValueRef("zjzh"), "880001");
}

// The response and its clone each take one reference (start + 2) and both return it at the end of
// the scope. The reply is destroyed only when held, the last owner, is cleared.
TEST(CTradeResponse, CopiesShareTheReplyAndItsCountComesBack) {
  bool destroyed = false;
  pendrel::CTLRefPtr<CountedReply> held(new CountedReply(destroyed));
  const long start = held->RefCount();
  {
    CTradeResponse response(3, 0x100000);
    response.SetTradeReplyPacket(pendrel::CTLRefPtr<CTradeReplyData>(held.operator->()));
    response.m_dwSessionID = 11;
    response.m_dwCommID = 12;
    std::unique_ptr<CQLBaseResponse> clone(response.CloneObject());
    auto* copy = dynamic_cast<CTradeResponse*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTradeReplyPacket().operator->(), held.operator->());
    EXPECT_EQ(copy->m_dwSessionID, 11u);
    EXPECT_EQ(copy->m_dwCommID, 12u);
    EXPECT_EQ(copy->m_dwRegisterID, 3u);
    EXPECT_EQ(copy->m_dwEventKey, 0x100000u);
    EXPECT_EQ(held->RefCount(), start + 2);
  }
  EXPECT_EQ(held->RefCount(), start);
  EXPECT_FALSE(destroyed);
  held = nullptr;
  EXPECT_TRUE(destroyed);
}

// Setting a second reply releases the first, whose only reference the response held.
TEST(CTradeResponse, ReplacingTheReplyReleasesTheOldOne) {
  bool firstGone = false;
  bool secondGone = false;
  CTradeResponse response;
  EXPECT_EQ(response.GetTradeReplyPacket().operator->(), nullptr);
  response.SetTradeReplyPacket(pendrel::CTLRefPtr<CTradeReplyData>(new CountedReply(firstGone)));
  response.SetTradeReplyPacket(pendrel::CTLRefPtr<CTradeReplyData>(new CountedReply(secondGone)));
  EXPECT_TRUE(firstGone);
  EXPECT_FALSE(secondGone);
}

}  // namespace
