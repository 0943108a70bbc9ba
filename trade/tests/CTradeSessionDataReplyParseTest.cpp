/*
 * Checks how the session decodes reply bytes into a CTradeReplyData: named values, a table of
 * rows, reply options and a result code. Replies are built from TradeReply, with raw field bytes
 * placed at fixed offsets, then handed to _parse_reply_data on a fresh SessionKit. DataCases pairs
 * each reply with the checks its parse must pass. LongMessageCases covers messages cut on a whole
 * character of the local code page. ShortCases lists malformed replies that must be refused with
 * nothing stored. The last test feeds a truncated clear reply through HandleReceiveData and checks
 * that the error still reaches the requesting context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TradeSessionTestKit.h"
#include "support/Hd10Builder.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "util/CTLSmartBuffer.h"

using testsupport::ReplyFields;
using testsupport::TradeReply;
using tradekit::SessionKit;

namespace {

// The value's bytes in native order, for placing numbers into reply fields.
template <class T>
std::string Raw(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// One row per code, passed to buildHd10 together with a single column description.
std::string Table(const std::vector<std::string>& codes) {
  std::vector<testsupport::Hd10Row> rows;
  for (const std::string& code : codes) rows.push_back({code});
  return testsupport::buildHd10({{0x2000 | 2102, 0, 0x10}}, rows);
}

// typeWord is the reply type. dataType and dataPart form the data section, and fields maps offsets
// to the raw bytes placed there.
TradeReply Reply(unsigned short typeWord, char dataType = 0, std::string dataPart = {}, ReplyFields fields = {}) {
  TradeReply reply;
  reply.typeWord = typeWord;
  reply.dataType = dataType;
  reply.dataPart = std::move(dataPart);
  reply.fields = std::move(fields);
  return reply;
}

struct Parsed {
  int result;
  pendrel::CTLRefPtr<CTradeReplyData> data;
};

// Each parse uses a fresh session, so no login or earlier reply takes part. The reply data is held
// by reference count so the checks can use it after Parse returns.
Parsed Parse(const std::string& bytes) {
  SessionKit kit;
  pendrel::CTLRefPtr<CTradeReplyData> data(new CTradeReplyData);
  const int result = kit->_parse_reply_data(bytes.data(), static_cast<int>(bytes.size()), *data);
  return {result, data};
}

double Cell(const CTradeReplyData& data, const char* column) {
  return data.GetTable().GetValue(0, column).GetDouble();
}

std::string TextCell(const CTradeReplyData& data, const char* column) {
  // c_str() cuts the cell at its first zero byte.
  return data.GetTable().GetValue(0, column).GetString().c_str();
}

std::string Value(const CTradeReplyData& data, const char* key) {
  const char* value = data.GetValueRef(key);
  return value != nullptr ? value : "<none>";
}

// Fields of a stock information reply in its older form, keyed by offset. The callers vary only
// the limit at 153 and the units at 214.
ReplyFields StockFields(float limit, unsigned int units) {
  return {{146, "\x03\x05\x07"}, {149, Raw<std::int32_t>(1000)}, {153, Raw(limit)}, {162, "\x1A"},
          {163, "600000"},       {170, Raw(10.0)},              {178, Raw(10.2)},  {214, Raw(units)},
          {317, "NAME"},         {326, Raw(10.5)},              {374, Raw(10.49)}, {422, Raw<std::int32_t>(300)},
          {479, Raw<std::int32_t>(45)}, {491, Raw<std::int32_t>(55)}, {494, std::string(1, '\0')}};
}

// One reply together with the checks its parse must pass. The name goes into SCOPED_TRACE.
struct DataCase {
  const char* reply;
  std::string bytes;
  std::function<void(const Parsed&)> check;
};

std::vector<DataCase> DataCases() {
  const std::string textPart = "note=yes";
  const std::string hd = Table({"600000", "000001"});
  const std::string first = testsupport::extensionRecord("EX", "ABC", "a=1");
  const std::string second = testsupport::extensionRecord("EX", "DEF", "b=2");
  const std::string server = testsupport::extensionRecord("SX", "SRV", "s=3");
  std::vector<DataCase> cases;
  // The units word at 214 chooses hbdm: 0x10000 gives "1", 0x20000 and 0x30000 give "2", and 0
  // gives "0".
  for (const auto& currency : std::vector<std::pair<unsigned int, const char*>>{
           {0x10000, "1"}, {0x20000, "2"}, {0x30000, "2"}, {0, "0"}}) {
    const unsigned int units = currency.first;
    const std::string hbdm = currency.second;
    const std::string funds = testsupport::buildReply(
        Reply(5, 0, {}, {{174, Raw(100.5)}, {182, Raw(80.0)}, {206, Raw(3.25)}, {214, Raw(units)}, {218, Raw(70.5)}}));
    cases.push_back({"funds", funds, [hbdm](const Parsed& p) {
                       EXPECT_EQ(TextCell(*p.data, "hbdm"), hbdm);
                       EXPECT_DOUBLE_EQ(Cell(*p.data, "zzc"), 100.5);
                       EXPECT_DOUBLE_EQ(Cell(*p.data, "zjye"), 80.0);
                       EXPECT_DOUBLE_EQ(Cell(*p.data, "sjye"), 3.25);
                       EXPECT_DOUBLE_EQ(Cell(*p.data, "kyye"), 70.5);
                       EXPECT_EQ(p.data->GetTable().GetColumnCount(), 7);
                       EXPECT_NE(p.data->GetReplyOption(CTradeReplyData::OPTION_HAS_TABLE), 0u);
                     }});
  }
  cases.push_back({"stock information", testsupport::buildReply(Reply(0x401, 0, {}, StockFields(0.1f, 0x3200))),
                   [](const Parsed& p) {
                     const CTradeReplyData& d = *p.data;
                     EXPECT_EQ(d.GetTable().GetColumnCount(), 37);
                     EXPECT_EQ(d.GetTable().GetRowCount(), 1);
                     // A limit of 0.1 on a previous close of 10.0 gives limits near 11 and 9. The
                     // float form of 0.1 shifts them slightly, which the tolerance allows.
                     EXPECT_NEAR(Cell(d, "st_up_limit"), 11.000001, 1e-6);
                     EXPECT_NEAR(Cell(d, "st_down_limit"), 9.000001, 1e-6);
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_xsdw").GetLongLong(), 10) << "e = 2";
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_mrdw").GetLongLong(), 100) << "e = 3";
                     EXPECT_DOUBLE_EQ(Cell(d, "st_price"), 10.5);
                     EXPECT_DOUBLE_EQ(Cell(d, "st_pclose"), 10.0);
                     EXPECT_DOUBLE_EQ(Cell(d, "mrjw1"), 10.49);
                     EXPECT_EQ(d.GetTable().GetValue(0, "mrsl1").GetLong(), 300);
                     EXPECT_EQ(d.GetTable().GetValue(0, "mrsl4").GetLong(), 45);
                     EXPECT_EQ(d.GetTable().GetValue(0, "mcsl5").GetLong(), 55);
                     EXPECT_EQ(TextCell(d, "stockcode"), "600000");
                     EXPECT_EQ(TextCell(d, "stockname"), "NAME");
                     // The single byte 0x1A at 162 comes out as the lowercase hex text "1a".
                     EXPECT_EQ(TextCell(d, "st_type"), "1a");
                     EXPECT_DOUBLE_EQ(Cell(d, "st_sfare"), 0.003);
                     EXPECT_DOUBLE_EQ(Cell(d, "st_afare"), 0.005);
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_mfare").GetLong(), 7);
                     EXPECT_EQ(d.GetTable().GetValue(0, "canbuy").GetLong(), 1000);
                     EXPECT_DOUBLE_EQ(Cell(d, "st_gzlx"), 10.2);
                     // The older form has no time fields, so the last column stays null.
                     EXPECT_TRUE(d.GetTable().GetValue(0, "svr_time").IsNull()) << "older form";
                     EXPECT_STREQ(d.GetTable().GetColumnCaption(0), "st_price");
                     EXPECT_STREQ(d.GetTable().GetColumnCaption(36), "svr_time");
                   }});
  // The newer form is marked by 'N' at 186. It takes the previous close and both limits from their
  // own fields, and adds the two times.
  ReplyFields newer = StockFields(0, 0);
  newer[186] = "N";
  newer[194] = Raw(9.5f);
  newer[198] = Raw(10.45);
  newer[206] = Raw(8.55);
  newer[218] = Raw<std::uint32_t>(93000);
  newer[222] = Raw<std::uint32_t>(93005);
  cases.push_back({"stock information, newer form", testsupport::buildReply(Reply(0x401, 0, {}, newer)),
                   [](const Parsed& p) {
                     const CTradeReplyData& d = *p.data;
                     EXPECT_DOUBLE_EQ(Cell(d, "st_pclose"), 9.5);
                     EXPECT_DOUBLE_EQ(Cell(d, "st_up_limit"), 10.45);
                     EXPECT_DOUBLE_EQ(Cell(d, "st_down_limit"), 8.55);
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_xsdw").GetLongLong(), 100) << "e = 0";
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_mrdw").GetLongLong(), 1) << "e = 0";
                     EXPECT_EQ(d.GetTable().GetValue(0, "svr_time").GetLongLong(), 93005);
                     EXPECT_EQ(d.GetTable().GetValue(0, "st_time").GetLongLong(), 93000);
                   }});
  // A notice starting with "%%" is taken from the field itself: the text after the marker, up to
  // its zero byte.
  cases.push_back({"\"%%\" notice", testsupport::buildReply(Reply(0x605, 0, hd, {{146, std::string("%%Closed Monday\0", 16)}, {242, "F01"}})),
                   [](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "yybnotice"), "Closed Monday");
                     EXPECT_EQ(Value(*p.data, "zjzh"), "F01");
                     EXPECT_EQ(p.data->GetTable().GetRowCount(), 2);
                   }});
  // With "##", the digits give the length of notice text placed after the table. "0012" covers the
  // 12 bytes of "NOTICE-12345".
  cases.push_back({"\"##\" notice", testsupport::buildReply(Reply(0x605, 0, hd + "NOTICE-12345", {{146, "##0012"}})),
                   [](const Parsed& p) { EXPECT_EQ(Value(*p.data, "yybnotice"), "NOTICE-12345"); }});
  // Data type '4' starts with a 32-bit length that counts itself, here 4 + 8, followed by the text
  // and then the table.
  cases.push_back({"kind 0x900, type 4", testsupport::buildReply(Reply(0x905, '4', Raw<std::int32_t>(4 + textPart.size()) + textPart + hd)),
                   [textPart](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "l_datatype"), "4");
                     EXPECT_EQ(Value(*p.data, "l_data"), textPart);
                     EXPECT_EQ(p.data->GetTable().GetRowCount(), 2);
                   }});
  // Data type '2' carries only the table, so there is no l_data.
  cases.push_back({"kind 0x900, type 2", testsupport::buildReply(Reply(0x905, '2', hd)), [](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "l_datatype"), "2");
                     EXPECT_EQ(Value(*p.data, "l_data"), "<none>");
                     EXPECT_EQ(p.data->GetTable().GetRowCount(), 2);
                   }});
  // Under kind 0xB00, a data type not handled above is kept whole as l_data, with no table.
  cases.push_back({"kind 0xB00, other type", testsupport::buildReply(Reply(0xB01, 'x', "cmd=push\nk=v")),
                   [](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "l_data"), "cmd=push\nk=v");
                     EXPECT_EQ(p.data->GetTable().GetRowCount(), 0);
                     EXPECT_EQ(p.data->GetReplyOption(CTradeReplyData::OPTION_HAS_TABLE), 0u);
                   }});
  TradeReply withRecords = Reply(0x601, 0, hd);
  // Records marked "EX" fill extend_type and extend_data, with a later record replacing an earlier
  // one. "SX" fills the svr_extend pair. The data value is the whole record.
  withRecords.trailer = first + second + server + std::string(20, '\0');
  cases.push_back({"extension records", testsupport::buildReply(withRecords), [second, server](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "extend_type"), "DEF") << "the later record replaces the earlier";
                     EXPECT_EQ(Value(*p.data, "extend_data"), second);
                     EXPECT_EQ(Value(*p.data, "svr_extend_type"), "SRV");
                     EXPECT_EQ(Value(*p.data, "svr_extend_data"), server);
                   }});
  // The contract number is read at 317 for type 11 and at 182 for type 4.
  cases.push_back({"type 11", testsupport::buildReply(Reply(11, 0, {}, {{317, "HT0011"}})),
                   [](const Parsed& p) { EXPECT_EQ(Value(*p.data, "htbh"), "HT0011"); }});
  cases.push_back({"type 4", testsupport::buildReply(Reply(4, 0, {}, {{182, "HT0004"}})),
                   [](const Parsed& p) { EXPECT_EQ(Value(*p.data, "htbh"), "HT0004"); }});
  cases.push_back({"order", testsupport::buildReply(Reply(0x102, 0, {}, {{317, "HT0258"}, {333, "accepted"}})),
                   [](const Parsed& p) {
                     EXPECT_EQ(Value(*p.data, "htbh"), "HT0258");
                     EXPECT_EQ(Value(*p.data, "wtmsg"), "accepted");
                   }});
  cases.push_back({"order whose message runs to the end", testsupport::buildReply(Reply(0x102, 0, {}, {{333, "cut"}})),
                   [](const Parsed& p) { EXPECT_EQ(Value(*p.data, "wtmsg"), "cut"); }});
  TradeReply refused = Reply(0x102);
  // A nonzero error code makes the parse return -1. It keeps the extension record but skips the
  // order's own fields.
  refused.errorCode = -17;
  refused.errorMessage = "no funds";
  refused.trailer = first + std::string(20, '\0');
  cases.push_back({"server error", testsupport::buildReply(refused), [](const Parsed& p) {
                     EXPECT_EQ(p.result, -1);
                     EXPECT_EQ(Value(*p.data, "errorcode"), "-17");
                     EXPECT_EQ(Value(*p.data, "errormsg"), "no funds");
                     EXPECT_EQ(Value(*p.data, "extend_type"), "ABC");
                     EXPECT_EQ(Value(*p.data, "htbh"), "<none>");
                     EXPECT_EQ(p.data->GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK),
                               CTradeReplyData::RESULT_SERVER_ERROR);
                   }});
  return cases;
}

// A message of the session's code page that runs to the reply's end, far past what any broker
// sends, and what of it the reply keeps (in the local code page).
struct LongMessageCase {
  const char* name;
  const char* key;
  std::size_t at;
  const char* codePage;  // "#@language=" text
  std::string message;
  std::string kept;
};

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

std::vector<LongMessageCase> LongMessageCases() {
  // 9,999 bytes of GBK pairs end inside a pair; "a" and 3,332 UTF-8 characters end 2 bytes short.
  const std::string gbk = Repeated("\xD6\xD0", 10000);
  // One byte plus 3 × 3,332 = 9,997 bytes. The next three-byte character would need bytes up to
  // 10,000.
  const std::string utf8 = "a" + Repeated("\xE4\xB8\xAD", 7000);
  // The kept text is in the local code page, so each character kept comes out as a two-byte pair.
  const std::string keptUtf8 = "a" + Repeated("\xD6\xD0", 3332);
  // In the GBK cases, 9,998 bytes, that is 4,999 whole pairs, are kept from the 20,000 sent.
  return {
      {"server error", "errormsg", 146, "#@language=zh_CN.GBK", gbk, gbk.substr(0, 9998)},
      {"order message", "wtmsg", 333, "#@language=zh_CN.GBK", gbk, gbk.substr(0, 9998)},
      {"server error of a UTF-8 session", "errormsg", 146, "#@language=zh_CN.utf-8", utf8, keptUtf8},
  };
}

struct ShortCase {
  const char* reply;
  std::string bytes;
};

std::vector<ShortCase> ShortCases() {
  const std::string hd = Table({"600000"});
  const std::string stock = testsupport::buildReply(Reply(0x401, 0, {}, StockFields(0.1f, 0)));
  std::string beyond = testsupport::buildReply(Reply(0x601, 0, hd));
  // The data part's 32-bit length sits at 317. Setting it one byte past the table's size claims
  // more data than the reply holds.
  beyond.replace(317, 4, Raw<std::uint32_t>(static_cast<std::uint32_t>(hd.size() + 1)));
  std::string huge = beyond;
  // 0xFFFFFFF0 is near the largest 32-bit value, far beyond any reply.
  huge.replace(317, 4, Raw<std::uint32_t>(0xFFFFFFF0u));
  const std::string text = "abc";
  // Cut-off points: 494 bytes for stock information, 225 for funds, 316 for any reply, and 319
  // leaves the 4-byte length at 317 incomplete. The text cases claim 8 bytes where 7 exist, claim
  // 2, which is less than the 4 the length itself takes, or hold only 2 bytes where the 4-byte
  // length belongs.
  return {
      {"stock information of 494 bytes", stock.substr(0, 494)},
      {"funds of 225 bytes", testsupport::buildReply(Reply(5)).substr(0, 225)},
      {"shorter than any reply", testsupport::buildReply(Reply(0x44)).substr(0, 316)},
      {"data part beyond the reply", beyond},
      {"data part of 4 GB", huge},
      {"data part whose length is cut off", testsupport::buildReply(Reply(0x601)).substr(0, 319)},
      {"text part longer than the data part",
       testsupport::buildReply(Reply(0x905, '4', Raw<std::int32_t>(4 + 3 + 1) + text))},
      {"text part shorter than its length", testsupport::buildReply(Reply(0x905, '4', Raw<std::int32_t>(2) + text))},
      {"type 4 without its text length", testsupport::buildReply(Reply(0x905, '4', "ab"))},
      {"\"##\" count beyond the data part", testsupport::buildReply(Reply(0x605, 0, hd, {{146, "##9999"}}))},
      {"unterminated \"zjzh\"", testsupport::buildReply(Reply(0x605, 0, hd, {{242, std::string(64, 'Z')}}))},
  };
}

}  // namespace

TEST(CTradeSessionDataReplyParse, RepliesGiveTheirTextsAndRows) {
  for (const DataCase& c : DataCases()) {
    SCOPED_TRACE(c.reply);
    const Parsed parsed = Parse(c.bytes);
    // Only replies without an error code must return 0. The server-error case checks its own -1.
    if (Value(*parsed.data, "errorcode") == "<none>") {
      EXPECT_EQ(parsed.result, 0);
    }
    c.check(parsed);
  }
}

TEST(CTradeSessionDataReplyParse, MessagesRunningToTheReplysEndAreCutOnAWholeCharacter) {
  for (const LongMessageCase& c : LongMessageCases()) {
    SCOPED_TRACE(c.name);
    TradeReply reply = Reply(0x102);
    // With an error code, the message at 146 is read as errormsg. Otherwise 333 holds the order's
    // message.
    if (std::string(c.key) == "errormsg") reply.errorCode = -17;
    // The reply is cut at the message's offset and the long message appended, so the message runs
    // to the end of the bytes.
    const std::string bytes = testsupport::buildReply(reply).substr(0, c.at) + c.message;
    SessionKit kit;
    // Sets the code page the message is read in, from a "#@language=" text.
    ASSERT_EQ(kit->SetSessionLangEncode(c.codePage, static_cast<int>(std::strlen(c.codePage))), 0);
    CTradeReplyData data;
    kit->_parse_reply_data(bytes.data(), static_cast<int>(bytes.size()), data);
    const std::string kept = Value(data, c.key);
    EXPECT_EQ(kept.size(), c.kept.size());
    EXPECT_TRUE(kept == c.kept);
  }
}

TEST(CTradeSessionDataReplyParse, ShortOrInconsistentRepliesAreRefusedUnread) {
  for (const ShortCase& c : ShortCases()) {
    // Nothing may be read past the reply: the bytes sit at the end of their own block.
    std::vector<char> exact(c.bytes.begin(), c.bytes.end());
    SessionKit kit;
    CTradeReplyData data;
    // Each reply must be refused and leave no value and no row behind, so nothing from a partial
    // parse is kept.
    EXPECT_EQ(kit->_parse_reply_data(exact.data(), static_cast<int>(exact.size()), data),
              CTradeSessionData::DECODE_NOT_TRADE_PACKET)
        << c.reply;
    EXPECT_EQ(data.GetCount(), 0) << c.reply;
    EXPECT_EQ(data.GetTable().GetRowCount(), 0) << c.reply;
  }
}

TEST(CTradeSessionDataReplyParse, ShortReplyReachesItsRequesterAsAnError) {
  SessionKit kit;
  kit.LogIn();
  CTradeRequestData request;
  request.SetValue("req_type", 0x401);
  CTradeRequestParam param;
  // A distinctive context id, so the error can be traced back to this request.
  param.m_dwContextID = 31337;
  pendrel::CTLSmartBuffer buffer;
  ASSERT_EQ(kit->PacketRequest(request, param, buffer), 0);
  TradeReply reply = Reply(0x401, 0, {}, StockFields(0.1f, 0));
  // PacketRequest stored the sequence it assigned in param, and the reply answers that sequence.
  reply.sequence = param.m_dwSequence;
  // Cut to 400 bytes, which is shorter than the 494 that ShortCases shows a stock information
  // reply needs, and sealed in clear.
  const std::string clear = testsupport::sealReply(testsupport::buildReply(reply).substr(0, 400),
                                                   testsupport::SealMode::Clear, {});
  CTradeReplyData data;
  EXPECT_EQ(kit->HandleReceiveData(clear.data(), static_cast<int>(clear.size()), data), -100);
  // Even though decoding fails, the reply is still matched to its request, so the requester gets
  // an error instead of no reply at all.
  EXPECT_EQ(data.GetContextId(), 31337u);
  EXPECT_EQ(data.GetReplyLong("errorcode"), -100);
  EXPECT_EQ(data.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK), CTradeReplyData::RESULT_DECODE_ERROR);
  // No columns from the partly read reply are kept.
  EXPECT_EQ(data.GetTable().GetColumnCount(), 0);
}
