#pragma once
// Where the fields of a trade packet lie, as the server side of the tests writes and reads them:
// stated here once for the reply builder, the fake trade server and its book, apart from the
// library's own statement so that a wrong offset there cannot cancel out.

#include <cstddef>

namespace testsupport::tradewire {

constexpr std::size_t kSessionWordAt = 2;
constexpr std::size_t kTypeWordAt = 6;
// An MD5 digest in 8-23, or an RSA signature of up to 128 bytes.
constexpr std::size_t kDigestAt = 8;
constexpr std::size_t kSignatureArea = 128;
constexpr std::size_t kDigestSize = 16;
constexpr std::size_t kSequenceAt = 140;
constexpr std::size_t kDesBlock = 8;
// A compressed request: its head, then the enciphered zlib stream.
constexpr std::size_t kZipHead = 16;

constexpr std::size_t kErrorCodeAt = 144;
constexpr std::size_t kMessageAt = 146;
constexpr std::size_t kCancelContractAt = 182;
constexpr std::size_t kDataTypeAt = 208;
constexpr std::size_t kTicketAt = 242;
constexpr std::size_t kFundAccountAt = 242;
constexpr std::size_t kHolderNameAt = 306;
constexpr std::size_t kContractAt = 317;
constexpr std::size_t kDataLengthAt = 317;
constexpr std::size_t kFixedPart = 321;
constexpr std::size_t kOrderMessageAt = 333;

constexpr unsigned short kLoginType = 16;
constexpr unsigned short kTradePasswordType = 0x1000;
constexpr unsigned short kCompletionType = 0x605;
constexpr unsigned short kCommandType = 0x900;
constexpr unsigned short kNotEnciphered = 0x4000;

}  // namespace testsupport::tradewire
