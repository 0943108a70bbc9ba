// CTradeSessionData: a decoded reply into its reply data (texts, data part, extension records,
// the fixed fields and rows of its type). Every offset is checked against the reply's length
// first: a reply too short or inconsistent for its type adds nothing and is refused.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "file/CTLValue.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeSessionData.h"
#include "trade_client/TradePacketLayout.h"
#include "trade_client/TradeTextFunctions.h"

namespace {

using namespace tradepacket;

// The 4 ASCII digits at 148 give a "##" notice's byte count; a "%%" notice's text starts at the
// same offset.
constexpr int kNoticeCountAt = 148;
constexpr int kNoticeCountDigits = 4;
constexpr int kDataTypeAt = 208;
constexpr int kTextLengthSize = 4;
// Extension records are searched from 316 on an error reply, and from 316 plus the data length
// otherwise.
constexpr int kExtensionBase = 316;
// A candidate record needs 20 bytes before the reply's end: the markers up to byte 9 and the 9
// length digits at bytes 11 to 19.
constexpr int kExtensionTail = 20;
constexpr int kExtensionLengthAt = 11;
constexpr int kExtensionLengthDigits = 9;
// Which of the fixed offsets from here on are read depends on the reply type as FixedFieldsOf
// sorts it.
constexpr int kOrderNumberAt = 317;
constexpr int kOrderMessageAt = 333;
constexpr int kCancelNumberAt = 182;
constexpr int kOrderNumberMax = 31;
constexpr int kHolderNameAt = 306;
constexpr int kHolderNameSize = 11;
// A fund account that fills all 64 bytes without a terminator makes CheckedDataLength refuse the
// reply.
constexpr int kFundAccountField = 64;
// A branch notice's count field names at most 9,999 bytes; no message of a broker is longer, and
// the server's and order messages, which run to the reply's end, are cut there.
constexpr int kMessageLimit = 9999;
// The last stock field, the fifth-level quantity at 479 + 12, ends at byte 495, so a reply this
// long holds every field ParseStockRow reads.
constexpr int kStockRecordSize = 495;
constexpr int kFundRecordSize = 226;
// Every reply read here holds the fund record whole.
static_assert(kFundRecordSize <= kReplyMinimum);

constexpr unsigned short kStockInfoType = 0x401;
constexpr unsigned short kFundsType = 5;
constexpr unsigned short kCancelType = 4;
constexpr unsigned short kOrderBit = 0x100;
constexpr unsigned short kPushKinds = 0x900;
constexpr unsigned short kFundAccountBits = 0x605;

// Column types stored as the TDT_COL_TYPE property of each fixed column.
constexpr unsigned short kDecimalColumn = 0x5000;
constexpr unsigned short kIntegerColumn = 0x3000;
constexpr unsigned short kTextColumn = 0x2000;

template <class T>
T Load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The 16-bit type word: its low 12 bits are the reply type and its bits 0xF00 the data kind.
unsigned int TypeWord(const char* reply) { return Load<std::uint16_t>(reply + kTypeWordAt); }
unsigned int DataKind(const char* reply) { return TypeWord(reply) & 0xF00; }
// These four kinds carry a data part at kDataAt; kind 0x600 holds a table directly, with no
// data-type byte at 208.
bool HasDataPart(unsigned int kind) { return kind == 0x600 || kind == 0x900 || kind == 0xB00 || kind == 0xD00; }
bool HasDataType(unsigned int kind) { return kind != 0x600 && HasDataPart(kind); }

// The length of a zero-terminated text at `at`; a text without its terminator inside max bytes
// or the reply ends there.
int TextLength(const char* reply, int length, int at, int max) {
  // room is the smaller of max and what remains: with length 100, at 90 and max 31, at most 10
  // bytes are scanned, and a text with no zero among them counts as 10.
  if (at >= length) return 0;
  const int room = length - at < max ? length - at : max;
  return static_cast<int>(strnlen(reply + at, static_cast<std::size_t>(room)));
}

// Leading decimal digits of a field; -1 when it has none.
long long DecimalField(const char* at, int size) {
  long long value = -1;
  // "12a" gives 12, "007" gives 7, and "x1" gives -1, since parsing stops at the first non-digit.
  for (int i = 0; i < size && at[i] >= '0' && at[i] <= '9'; ++i) value = (value < 0 ? 0 : value * 10) + (at[i] - '0');
  return value;
}

// What step of the fixed fields a reply's type takes.
enum class FixedFields { ContractNumber, StockRow, FundRow, Order, Cancel, HolderName, FundAccount, None };

FixedFields FixedFieldsOf(unsigned int typeWord) {
  // The order of the tests decides overlaps: 0x905 has the order bit 0x100 but is a push kind and
  // gets None; the last two tests look at the full type word, not only its low 12 bits.
  const unsigned int type = typeWord & 0xFFF;
  if (type == 11 || type == 12) return FixedFields::ContractNumber;
  if (type == kStockInfoType) return FixedFields::StockRow;
  if (type == kFundsType) return FixedFields::FundRow;
  if ((type & kPushKinds) == kPushKinds) return FixedFields::None;
  if ((type & kOrderBit) != 0) return FixedFields::Order;
  if (type == kCancelType) return FixedFields::Cancel;
  if ((typeWord & kTradePasswordType) != 0) return FixedFields::HolderName;
  if ((typeWord & kFundAccountBits) != 0) return FixedFields::FundAccount;
  return FixedFields::None;
}

bool HasNotice(const char* reply) {
  // Two '%' or two '#' at the start of the message field mark a branch notice.
  return (reply[kMessageAt] == '%' && reply[kMessageAt + 1] == '%') ||
         (reply[kMessageAt] == '#' && reply[kMessageAt + 1] == '#');
}

long long NoticeCount(const char* reply) { return DecimalField(reply + kNoticeCountAt, kNoticeCountDigits); }

// The data part's length, or -1 when the reply does not hold what its kind and type say.
long long CheckedDataLength(const char* reply, int length) {
  // The reads of ParseDataPart, ParseStockRow and ParseBranchNotice later rely on these checks and
  // do not repeat them.
  const unsigned int kind = DataKind(reply);
  long long dataLength = 0;
  if (HasDataPart(kind)) {
    if (length < kDataAt) return -1;
    // Held in a long long, the unsigned 32-bit length compares with the room left without
    // overflow.
    dataLength = Load<std::uint32_t>(reply + kDataLengthAt);
    if (dataLength > length - kDataAt) return -1;
    if (HasDataType(kind) && reply[kDataTypeAt] == '4') {
      if (dataLength < kTextLengthSize) return -1;
      const std::int32_t textPart = Load<std::int32_t>(reply + kDataAt);
      // The text part's length counts its own 4 bytes and must lie within the data part: with a
      // data length of 50, a text part of 20 is accepted, while 60 or 3 is refused.
      if (textPart < kTextLengthSize || textPart > dataLength) return -1;
    }
  }
  switch (FixedFieldsOf(TypeWord(reply))) {
    case FixedFields::StockRow:
      // A stock-information reply shorter than the whole fixed record is refused.
      return length >= kStockRecordSize ? dataLength : -1;
    case FixedFields::FundAccount:
      if (TextLength(reply, length, kFundAccountAt, kFundAccountField) == kFundAccountField) return -1;
      // A "##" notice sits at the end of the data part, so its count may not exceed the data
      // length.
      if (reply[kMessageAt] == '#' && HasNotice(reply) && NoticeCount(reply) > dataLength) return -1;
      return dataLength;
    default:
      return dataLength;
  }
}

struct FixedCell {
  const char* name;
  unsigned short type;
  pendrel::CTLValue value;
};

// A one-row table of the cells in order; a null value leaves its cell empty.
void PutFixedRow(CTradeDataTable& table, const std::vector<FixedCell>& cells) {
  // positions keeps -1 for a column that could not be appended, so its cell is skipped below.
  std::vector<int> positions;
  table.ReserveColumns(static_cast<int>(cells.size()));
  for (const FixedCell& cell : cells) {
    const int position = table.AppendColumn(cell.name, pendrel::TL_NO_COLUMN_ID);
    if (position >= 0) table._find_col_by_index(position)->SetProperty(TDT_COL_TYPE, static_cast<int>(cell.type));
    positions.push_back(position);
  }
  const int row = table.InsertRow(-1, nullptr, pendrel::TL_NO_ROW_ID);
  if (row < 0) return;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (positions[i] >= 0 && !cells[i].value.IsNull()) table.SetValue(row, positions[i], cells[i].value);
}

// Doubles and 32-bit integers are read by memcpy, at any alignment, in the host's byte order.
pendrel::CTLValue Decimal(const char* reply, int at) { return pendrel::CTLValue(Load<double>(reply + at)); }
pendrel::CTLValue Integer(const char* reply, int at) { return pendrel::CTLValue(Load<std::int32_t>(reply + at)); }

// 10 to the power e - 1, or the value for e = 0.
pendrel::CTLValue Unit(unsigned int e, long long whenZero) {
  long long unit = 1;
  // e = 3 gives 100, e = 1 gives 1, and e = 0 gives whenZero.
  for (unsigned int i = 1; i < e; ++i) unit *= 10;
  return pendrel::CTLValue(e == 0 ? whenZero : unit);
}

FixedCell Cell(const char* name, unsigned short type, pendrel::CTLValue value) { return {name, type, std::move(value)}; }

}  // namespace

void CTradeSessionData::SetReplyText(CTradeReplyData& replyData, const char* key, const char* text, int length) {
  pendrel::tlstring local;
  // The text is converted by TransInputString and then stored through c_str, so it ends at the
  // first zero byte of the converted string.
  TransInputString(text, length, local);
  replyData.SetValue(key, local.c_str());
}

void CTradeSessionData::SetReplyMessage(CTradeReplyData& replyData, const char* key, const char* reply, int length,
                                        int at) {
  // Up to 10,000 bytes are scanned; WholeCharacterLength is then given that length, the 9,999-byte
  // limit and the session's language encoding to decide how many bytes are kept.
  const int text = TextLength(reply, length, at, kMessageLimit + 1);
  SetReplyText(replyData, key, reply + at, WholeCharacterLength(reply + at, text, kMessageLimit, GetSessionLangEncode()));
}

int CTradeSessionData::_parse_reply_data(const char* reply, int length, CTradeReplyData& replyData) {
  // Shorter than the fixed minimum, the bytes are not taken as a trade reply at all.
  if (reply == nullptr || length < kReplyMinimum) return DECODE_NOT_TRADE_PACKET;
  const std::int16_t errorCode = Load<std::int16_t>(reply + kErrorCodeAt);
  // A server error sets the error result, its message and code, and the extension records from
  // 316; the data part and fixed fields are not read, and -1 is returned.
  if (errorCode != 0) {
    replyData.SetReplyOption(CTradeReplyData::RESULT_SERVER_ERROR, CTradeReplyData::OPTION_RESULT_MASK);
    SetReplyMessage(replyData, "errormsg", reply, length, kMessageAt);
    replyData.SetValue("errorcode", static_cast<int>(errorCode));
    ParseExtensionRecords(reply, length, kExtensionBase, replyData);
    return -1;
  }
  const long long dataLength = CheckedDataLength(reply, length);
  if (dataLength < 0) return DECODE_NOT_TRADE_PACKET;
  // A table the data table refuses makes the whole reply refused as too large.
  if (!ParseDataPart(reply, static_cast<int>(dataLength), replyData)) return DECODE_TOO_LARGE;
  ParseExtensionRecords(reply, length, kExtensionBase + static_cast<int>(dataLength), replyData);
  // Fixed fields come last; ParseBranchNotice needs the checked data length to find a "##" notice.
  ParseFixedFields(reply, length, static_cast<int>(dataLength), replyData);
  return 0;
}

bool CTradeSessionData::ParseDataPart(const char* reply, int dataLength, CTradeReplyData& replyData) {
  const unsigned int kind = DataKind(reply);
  if (!HasDataPart(kind)) return true;
  const char* data = reply + kDataAt;
  if (kind == 0x600) return ParseTable(data, dataLength, replyData);
  const char dataType = reply[kDataTypeAt];
  replyData.SetValue("l_datatype", std::string(1, dataType).c_str());
  // For '4' the first 4 bytes give the text part's length including themselves: with 20, bytes 4
  // to 19 are the text, and the table starts at byte 20 with the data length less 20.
  if (dataType == '4') {
    const std::int32_t textPart = Load<std::int32_t>(data);
    SetReplyText(replyData, "l_data", data + kTextLengthSize, textPart - kTextLengthSize);
    return ParseTable(data + textPart, dataLength - textPart, replyData);
  }
  // '2' makes the whole data part a table; any other type stores it all as text under l_data.
  if (dataType == '2') return ParseTable(data, dataLength, replyData);
  SetReplyText(replyData, "l_data", data, dataLength);
  return true;
}

bool CTradeSessionData::ParseTable(const char* table, int length, CTradeReplyData& replyData) {
  // An empty table is no error and sets no table option.
  if (length <= 0) return true;
  pendrel::CTLLangEncode codePage = GetSessionLangEncode();
  if (replyData.GetTable().ParseBuffer(table, length, &codePage) == CTradeDataTable::TABLE_REFUSED) return false;
  // The table option is set only after the table has parsed.
  replyData.SetReplyOption(CTradeReplyData::OPTION_HAS_TABLE, CTradeReplyData::OPTION_HAS_TABLE);
  return true;
}

// "EX"/"SX", type at 3-5, "EXL"/"SXL" at 7-9, decimal total length from 11; a record that does
// not fit the reply is not one.
void CTradeSessionData::ParseExtensionRecords(const char* reply, int length, int from, CTradeReplyData& replyData) {
  int at = from;
  // The scan moves one byte at a time until a marker is found, then jumps over the whole record,
  // so records are read back to back and bytes between them are skipped.
  while (at >= 0 && at + kExtensionTail <= length) {
    const char* record = reply + at;
    const bool server = record[0] == 'S';
    // The first letter must repeat at byte 7: "EX...EXL" or "SX...SXL"; "EX...SXL" is no record.
    const bool marked = (record[0] == 'E' || server) && record[1] == 'X' && record[7] == record[0] &&
                        record[8] == 'X' && record[9] == 'L';
    const long long total = marked ? DecimalField(record + kExtensionLengthAt, kExtensionLengthDigits) : -1;
    // A total of zero, no digits, or a record running past the reply's end means no record starts
    // here.
    if (total <= 0 || total > length - at) {
      ++at;
      continue;
    }
    SetReplyText(replyData, server ? "svr_extend_type" : "extend_type", record + 3, 3);
    // The data stored is the whole record, markers and length included.
    SetReplyText(replyData, server ? "svr_extend_data" : "extend_data", record, static_cast<int>(total));
    at += static_cast<int>(total);
  }
}

void CTradeSessionData::ParseFixedFields(const char* reply, int length, int dataLength, CTradeReplyData& replyData) {
  switch (FixedFieldsOf(TypeWord(reply))) {
    case FixedFields::ContractNumber:
      SetReplyText(replyData, "htbh", reply + kOrderNumberAt, TextLength(reply, length, kOrderNumberAt, kOrderNumberMax));
      return;
    case FixedFields::StockRow:
      // The stock and fund rows are built as one-row tables in the reply's table, so the table
      // option is set for them as well.
      ParseStockRow(reply, replyData);
      replyData.SetReplyOption(CTradeReplyData::OPTION_HAS_TABLE, CTradeReplyData::OPTION_HAS_TABLE);
      return;
    case FixedFields::FundRow:
      ParseFundRow(reply, replyData);
      replyData.SetReplyOption(CTradeReplyData::OPTION_HAS_TABLE, CTradeReplyData::OPTION_HAS_TABLE);
      return;
    case FixedFields::Order:
      // Order replies carry the number at 317 and the message from 333, which runs to the reply's
      // end and is cut at 9,999 bytes.
      SetReplyText(replyData, "htbh", reply + kOrderNumberAt, TextLength(reply, length, kOrderNumberAt, kOrderNumberMax));
      SetReplyMessage(replyData, "wtmsg", reply, length, kOrderMessageAt);
      return;
    case FixedFields::Cancel:
      SetReplyText(replyData, "htbh", reply + kCancelNumberAt, TextLength(reply, length, kCancelNumberAt, kOrderNumberMax));
      return;
    case FixedFields::HolderName:
      SetReplyText(replyData, "gdxm", reply + kHolderNameAt, TextLength(reply, length, kHolderNameAt, kHolderNameSize));
      return;
    case FixedFields::FundAccount:
      SetReplyText(replyData, "zjzh", reply + kFundAccountAt, TextLength(reply, length, kFundAccountAt, kFundAccountField));
      ParseBranchNotice(reply, length, dataLength, replyData);
      return;
    case FixedFields::None:
      return;
  }
}

// "%%": the text from 148; "##": the count at 148, the last that many bytes of the data part.
void CTradeSessionData::ParseBranchNotice(const char* reply, int length, int dataLength, CTradeReplyData& replyData) {
  if (!HasNotice(reply)) return;
  if (reply[kMessageAt] == '%') {
    SetReplyMessage(replyData, "yybnotice", reply, length, kNoticeCountAt);
    return;
  }
  const long long count = NoticeCount(reply);
  // A count below 1, or no digits at all, gives no notice.
  if (count < 1) return;
  // The notice is the last count bytes of the data part: a data length of 100 and a count of 30
  // start it 70 bytes in; CheckedDataLength has ensured that the count fits.
  const char* notice = reply + kDataAt + dataLength - count;
  // The notice ends at the first zero byte within count.
  SetReplyText(replyData, "yybnotice", notice, static_cast<int>(strnlen(notice, static_cast<std::size_t>(count))));
}

void CTradeSessionData::ParseFundRow(const char* reply, CTradeReplyData& replyData) {
  // Bit 0x20000 gives "2" and wins over 0x10000, which gives "1"; with neither set the value is
  // "0".
  const std::uint32_t currency = Load<std::uint32_t>(reply + 214);
  const char* hbdm = (currency & 0x20000) != 0 ? "2" : (currency & 0x10000) != 0 ? "1" : "0";
  PutFixedRow(replyData.GetTable(), {Cell("zzc", kDecimalColumn, Decimal(reply, 174)),
                                     Cell("zjye", kDecimalColumn, Decimal(reply, 182)),
                                     Cell("djje", kDecimalColumn, Decimal(reply, 190)),
                                     Cell("cqye", kDecimalColumn, Decimal(reply, 198)),
                                     Cell("sjye", kDecimalColumn, Decimal(reply, 206)),
                                     Cell("kyye", kDecimalColumn, Decimal(reply, 218)),
                                     Cell("hbdm", kTextColumn, pendrel::CTLValue(hbdm, 1))});
}

// The fixed stock-information record; "N" at 186 marks the newer form with its float close,
// its own limits and the times.
void CTradeSessionData::ParseStockRow(const char* reply, CTradeReplyData& replyData) {
  const bool newer = reply[186] == 'N';
  const double close = Load<double>(reply + 170);
  const float limit = Load<float>(reply + 153);
  const std::uint32_t units = Load<std::uint32_t>(reply + 214);
  pendrel::CTLValue up(0.0);
  pendrel::CTLValue down(0.0);
  // A positive float limit is a fraction of the close: 0.1 with a close of 10.0 gives 11.000001
  // and 9.000001, the small amount being added to both.
  if (limit > 0) {
    up = (1 + static_cast<double>(limit)) * close + 0.000001;
    down = (1 - static_cast<double>(limit)) * close + 0.000001;
  } else if (newer) {
    up = Decimal(reply, 198);
    down = Decimal(reply, 206);
  }
  // The same 8 bytes at 178 fill st_open, and also st_gzlx when they are not negative.
  const double interest = Load<double>(reply + 178);
  char stockType[3];
  // The type byte becomes two lowercase hex digits: 0x0A gives "0a".
  std::snprintf(stockType, sizeof stockType, "%02x", static_cast<unsigned char>(reply[162]));
  pendrel::tlstring name;
  // Up to 9 bytes of name at 317, ending at any earlier zero, converted like the other texts.
  TransInputString(reply + 317, static_cast<int>(strnlen(reply + 317, 9)), name);
  const auto time = [&](int at) {
    const std::uint32_t value = Load<std::uint32_t>(reply + at);
    // Times exist only in the newer form; zero, or the older form, leaves the cell null and so
    // empty.
    return newer && value > 0 ? pendrel::CTLValue(static_cast<long long>(value)) : pendrel::CTLValue();
  };
  std::vector<FixedCell> cells = {
      Cell("st_price", kDecimalColumn, Decimal(reply, 326)),
      Cell("st_pclose", kDecimalColumn,
           newer ? pendrel::CTLValue(static_cast<double>(Load<float>(reply + 194))) : pendrel::CTLValue(close)),
      Cell("st_open", kDecimalColumn, Decimal(reply, 178)),
      Cell("stockcode", kTextColumn, pendrel::CTLValue(reply + 163, strnlen(reply + 163, 7))),
      Cell("stockname", kTextColumn, pendrel::CTLValue(name.data(), name.size()))};
  static constexpr const char* kQuantities[] = {"mrsl1", "mrsl2", "mrsl3", "mcsl1", "mcsl2", "mcsl3"};
  static constexpr const char* kPrices[] = {"mrjw1", "mrjw2", "mrjw3", "mcjw1", "mcjw2", "mcjw3"};
  // Three levels on each side: quantities are 32-bit integers starting at 422 to 442, and prices
  // are doubles starting at 374 to 414.
  for (int i = 0; i < 6; ++i) cells.push_back(Cell(kQuantities[i], kIntegerColumn, Integer(reply, 422 + 4 * i)));
  for (int i = 0; i < 6; ++i) cells.push_back(Cell(kPrices[i], kDecimalColumn, Decimal(reply, 374 + 8 * i)));
  static constexpr const char* kDeepQuantities[] = {"mrsl4", "mrsl5", "mcsl4", "mcsl5"};
  static constexpr const char* kDeepPrices[] = {"mrjw4", "mrjw5", "mcjw4", "mcjw5"};
  // Levels four and five lie apart from the first three, with quantities from 479 and prices from
  // 447.
  for (int i = 0; i < 4; ++i) cells.push_back(Cell(kDeepQuantities[i], kIntegerColumn, Integer(reply, 479 + 4 * i)));
  for (int i = 0; i < 4; ++i) cells.push_back(Cell(kDeepPrices[i], kDecimalColumn, Decimal(reply, 447 + 8 * i)));
  const auto byte = [&](int at) { return static_cast<unsigned char>(reply[at]); };
  cells.push_back(Cell("st_up_limit", kDecimalColumn, up));
  cells.push_back(Cell("st_down_limit", kDecimalColumn, down));
  cells.push_back(Cell("st_gzlx", kDecimalColumn, interest >= 0 ? pendrel::CTLValue(interest) : pendrel::CTLValue()));
  cells.push_back(Cell("st_type", kTextColumn, pendrel::CTLValue(stockType, 2)));
  // Fares are bytes in thousandths: 3 gives 0.003.
  cells.push_back(Cell("st_afare", kDecimalColumn, pendrel::CTLValue(byte(147) / 1000.0)));
  cells.push_back(Cell("st_sfare", kDecimalColumn, pendrel::CTLValue(byte(146) / 1000.0)));
  cells.push_back(Cell("st_mfare", kIntegerColumn, pendrel::CTLValue(static_cast<int>(byte(148)))));
  // Bits 8 to 11 and 12 to 15 of the word at 214 are exponents for Unit: 3 gives 100, while 0
  // gives 100 for st_xsdw and 1 for st_mrdw.
  cells.push_back(Cell("st_xsdw", kIntegerColumn, Unit((units >> 8) & 0xF, 100)));
  cells.push_back(Cell("st_mrdw", kIntegerColumn, Unit((units >> 12) & 0xF, 1)));
  cells.push_back(Cell("canbuy", kIntegerColumn, Integer(reply, 149)));
  cells.push_back(Cell("st_time", kIntegerColumn, time(218)));
  cells.push_back(Cell("svr_time", kIntegerColumn, time(222)));
  PutFixedRow(replyData.GetTable(), cells);
}
