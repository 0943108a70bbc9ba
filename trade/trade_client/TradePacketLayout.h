#pragma once
// Where the fields of a trade packet lie. Requests and replies share the marker, the session
// word, the type word, the signature area and the sequence; the rest are a reply's.

namespace tradepacket {

constexpr int kMarker = 0xFFFD;
constexpr int kSessionWordAt = 2;
constexpr int kTypeWordAt = 6;
// An MD5 digest in its first 16 bytes, or an RSA signature.
constexpr int kSignatureAt = 8;
constexpr int kSignatureSize = 128;
constexpr int kDigestSize = 16;
constexpr int kSequenceAt = 140;
constexpr int kDesBlock = 8;

constexpr int kReplyMinimum = 317;
constexpr int kErrorCodeAt = 144;
constexpr int kMessageAt = 146;
// The server ticket of the trade-password reply; the fund account of the others.
constexpr int kTicketAt = 242;
constexpr int kFundAccountAt = 242;
constexpr int kDataLengthAt = 317;
constexpr int kDataAt = 321;

constexpr unsigned short kLoginType = 16;
// The trade-password request's type, and the bit that marks its reply's type word.
constexpr unsigned short kTradePasswordType = 0x1000;
constexpr unsigned short kLoginCompletionType = 0x605;

}  // namespace tradepacket
