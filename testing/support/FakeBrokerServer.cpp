/*
 * Serves a fake broker trade link for tests. FakeTradeServer hands every received frame to
 * State::OnFrame under one mutex. A per-connection Link walks through Preamble, Login,
 * TradePassword, Completion and LoggedIn, and on the way gets its session word and key. Requests
 * of logged-in links are opened, checked, answered by FakeBrokerBook or by a scripted reply, and
 * sealed. Faults and delays set per request type change what is sent and when; held answers go out
 * from SendDue on the server's idle callback. Connects, packets and replies are recorded, each
 * bounded, for the tests to read back through the locked accessors.
 */
#include "support/FakeBrokerServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

#include "support/BrokerCrypto.h"
#include "support/FakeTradeServer.h"
#include "support/Gb18030Text.h"
#include "support/ThreadStartBarrier.h"
#include "support/TradeWireLayout.h"

namespace testsupport {

namespace {

using namespace tradewire;

// The length of the token that opens a connect preamble; OnPreamble compares it byte for byte.
constexpr std::size_t kConnectHead = 29;
// The fixed header of every request: its fields sit at fixed places below 299, and the key=value
// text follows it.
constexpr std::size_t kHeader = 299;
constexpr std::size_t kTicketSize = 48;
constexpr std::size_t kHolderNameSize = 11;
// Replies longer than this travel compressed to quick sessions, so both outer forms are used.
constexpr std::size_t kCompressAbove = 1024;
// The program runs for hours: only the newest records are kept, the replies counted over every
// connection.
constexpr std::size_t kMaxRecords = 4096;

// Their header 160 holds another password than the trade password, which the book checks: the
// old one of the kind they change, or a transfer's fund password.
const std::set<unsigned short> kOwnPasswordTypes{0xF, 0x1001, 0x404, 11, 12};

// A text field of the header, up to its first zero byte.
std::string TextAt(const std::string& bytes, std::size_t at, std::size_t width) {
  // substr would throw when at lies past the end; every caller reads only after the body is known
  // to hold a whole header.
  const std::string field = bytes.substr(at, width);
  return field.substr(0, field.find('\0'));
}

template <class Number>
Number NumberAt(const std::string& bytes, std::size_t at) {
  Number value{};
  // Reads the bytes in the host's byte order. The place must hold sizeof(Number) bytes inside the
  // string.
  std::memcpy(&value, bytes.data() + at, sizeof(value));
  return value;
}

std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// The header with its signature area zeroed: what the client's digest or signature covers.
std::string WithoutSignature(std::string packet) {
  // The packet is taken by value, so the caller's copy keeps its digest or signature to compare
  // against.
  std::memset(packet.data() + kDigestAt, 0, kSignatureArea);
  return packet;
}

// "ND=1.0", the request's key=value lines, an empty line, the common block's lines, and the
// "LoginSecond" text after the last line feed.
void ReadLines(const std::string& text, BrokerPacket& packet) {
  // Example: "ND=1.0\nzqdm=600000\n\nver=1\nabc" gives the field zqdm=600000, the common entry
  // ver=1 and the loginSecond "abc". A text that ends in a line feed leaves loginSecond unchanged,
  // a line with no '=' is skipped, and a repeated key keeps its last value.
  std::size_t at = 0;
  bool inCommon = false;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      packet.loginSecond = text.substr(at);
      return;
    }
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      first = false;
      continue;  // "ND=1.0"
    }
    if (line.empty()) {
      inCommon = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    (inCommon ? packet.common : packet.fields)[line.substr(0, equals)] = line.substr(equals + 1);
  }
}

void ReadHeader(BrokerPacket& packet) {
  const std::string& bytes = packet.decoded;
  // Takes packet.decoded to be at least a full header; both callers check for kHeader bytes first.
  packet.sessionWord = U32At(bytes, kSessionWordAt);
  packet.type = static_cast<unsigned short>(U16At(bytes, kTypeWordAt));
  packet.sequence = U32At(bytes, kSequenceAt);
  packet.account = TextAt(bytes, 144, 16);
  packet.password = TextAt(bytes, 160, 16);
  ReadLines(bytes.substr(kHeader), packet);
}

// The header fields a request carries, read back into the keys the client set them from; the
// key=value lines come first.
BrokerRequest RequestOf(const BrokerPacket& packet) {
  // emplace does not replace a key that is already there, so a key=value line of the request wins
  // over the header place it shares.
  BrokerRequest request;
  request.type = packet.type;
  request.sequence = packet.sequence;
  request.account = packet.account;
  request.fields = packet.fields;
  const std::string& bytes = packet.decoded;
  const auto text = [&](const char* key, std::size_t at, std::size_t width) {
    if (const std::string value = TextAt(bytes, at, width); !value.empty()) request.fields.emplace(key, value);
  };
  // The places overlap on purpose: the new password's bytes at 176 are also read as the date
  // range, and 283 as both the holder account and the contract. Each reading is added when it is
  // non-empty or non-zero, and the book picks the key its request type needs.
  text("password", 160, 16);
  text("new_password", 176, 16);
  text("yhzzmm", 256, 11);
  text("mkcode", 267, 1);
  text("stockcode", 268, 7);
  text("gdzh", 283, 16);
  text("htbh", 283, 16);
  // The place at 275 is read both as a float price and as a double transfer amount. The handler of
  // the request's type reads the key that fits it.
  if (const float price = NumberAt<float>(bytes, 275); price != 0) request.fields.emplace("price", Formatted("%.3f", price));
  if (const double amount = NumberAt<double>(bytes, 275); amount != 0)
    request.fields.emplace("yhzzje", Formatted("%.2f", amount));
  if (const int amount = NumberAt<int>(bytes, 279); amount != 0) request.fields.emplace("amount", std::to_string(amount));
  if (const int start = NumberAt<int>(bytes, 176); start != 0) request.fields.emplace("qsrq", std::to_string(start));
  if (const int end = NumberAt<int>(bytes, 180); end != 0) request.fields.emplace("jzrq", std::to_string(end));
  return request;
}

// The request as Remember read it into the packet, so a packet is read once.
BrokerRequest LoggedRequest(const BrokerPacket& packet) {
  // Copies the fields that Remember stored in packet.request, so Remember must have run on this
  // packet first.
  return {packet.type, packet.sequence, packet.account, packet.request};
}

// The message in UTF-8; it travels in GB18030 as every text of the broker does.
// The broker's own refusal under load.
const char* const kBusy = "系统繁忙，请稍后再试";

TradeReply Refusal(unsigned short typeWord, unsigned int sequence, const char* message) {
  TradeReply reply;
  reply.typeWord = typeWord;
  reply.sequence = sequence;
  reply.errorCode = FakeBrokerServer::kRefused;
  reply.errorMessage = Gb18030(message);
  return reply;
}

// Example: 25 bytes of data give the length 28, counting the three head bytes, sent low byte
// first: 0x1C 0x00, then the kind byte.
std::string Record(unsigned char kind, const std::string& data) {
  const std::size_t length = 3 + data.size();
  return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), static_cast<char>(kind)} + data;
}

}  // namespace

struct FakeBrokerServer::State {
  // One client link and how far its login went.
  struct Link {
    // Closed is final for the connection, and OnFrame drops every later frame on it. A second
    // login on the same link starts it over at TradePassword.
    enum class Phase { Preamble, Login, TradePassword, Completion, LoggedIn, Closed };
    Phase phase = Phase::Preamble;
    std::string account;  // as the book names it
    std::string accountField;  // the 16 header bytes the key is derived from
    // Set only when the trade password step succeeds; later requests' header passwords must equal
    // it.
    std::string tradePassword;  // as checked at the login: what the session sends with requests
    KeyMode mode = KeyMode::Quick;
    unsigned int sessionWord = 0;
    TradeKeyMaterial key{};
    unsigned int lastSequence = 0;
    // Counts frames only while CloseAfterFrames is set, for the close it asks for.
    std::size_t frames = 0;
    // The link's log of sealed replies. Its size counts toward repliesKept, shared by all links.
    std::vector<TradeReply> replies;
  };
  struct Fault {
    ReplyFault kind = ReplyFault::None;
    std::size_t cutBytes = 0;
  };
  // A sealed answer waiting out its type's delay; its bodies are sent together and in order.
  struct Held {
    std::chrono::steady_clock::time_point arrived;
    unsigned short type;
    int connection;
    std::vector<std::string> bodies;
  };

  explicit State(FakeBrokerBook demo) : book(std::move(demo)) {}

  std::vector<std::string> OnFrame(int connection, const std::string& body);
  std::vector<std::string> OnPreamble(int connection, Link& link, const std::string& body);
  std::vector<std::string> OnLogin(int connection, Link& link, const std::string& body);
  std::vector<std::string> OnRequest(int connection, Link& link, const std::string& body);
  std::vector<std::string> Answer(Link& link, const BrokerPacket& packet);
  Fault FaultOf(unsigned short type) const;
  // The answer as its fault has it; empty when the link was closed instead.
  std::vector<std::string> ApplyFault(int connection, Link& link, const Fault& fault, std::vector<std::string> bodies);
  TradeReply TradePasswordReply(int connection, Link& link, const BrokerPacket& packet);
  TradeReply CompletionReply(Link& link, const BrokerPacket& packet);
  bool Open(const Link& link, const std::string& body, BrokerPacket& packet) const;
  std::string Seal(Link& link, const TradeReply& reply, bool spoilt = false);
  void LogReply(Link& link, const TradeReply& reply);
  SealKeys Keys(const Link& link) const;
  std::string FirstReply() const;
  // Numbers the packet and reads its request into it, then logs a copy.
  void Remember(BrokerPacket& packet);
  void SendDue();
  // Any connection number gets a Link, starting at Preamble, by growing the vector. This also
  // happens from the read-only accessors, and growing can move the earlier Link objects.
  Link& LinkOf(int connection) {
    if (connection >= static_cast<int>(links.size())) links.resize(static_cast<std::size_t>(connection) + 1);
    return links[static_cast<std::size_t>(connection)];
  }

  mutable std::mutex mutex;
  FakeBrokerBook book;
  // Until SetToken, the expected token is all zero bytes.
  std::string token = std::string(kConnectHead, '\0');
  std::map<std::string, KeyMode> keyModes;
  bool compressRequests = false;
  bool typeFifteenOnly = false;
  bool anySimulatedAccount = false;
  std::string connectNotice;
  std::string branchNotice;
  std::size_t closeAfterFrames = 0;
  std::map<unsigned short, std::chrono::milliseconds> delays;
  std::map<unsigned short, TradeReply> scripted;
  std::map<unsigned short, Fault> faults;
  std::vector<Link> links;
  std::deque<BrokerConnect> connects;
  std::deque<BrokerPacket> packets;
  std::size_t packetsLogged = 0;
  std::size_t repliesKept = 0;
  std::vector<Held> held;
  const std::string clientPublicRecord = BrokerRsaKey::DemoClientKey().PublicRecord();
  // Last, so that its thread stops before the rest goes.
  FakeTradeServer server{[this](int connection, const std::string& body) {
    // Each frame is handled under the same mutex as every public setter and accessor, so a test's
    // change never lands halfway through a frame.
    std::lock_guard<std::mutex> lock(mutex);
    return OnFrame(connection, body);
  }};
};

std::vector<std::string> FakeBrokerServer::State::OnFrame(int connection, const std::string& body) {
  Link& link = LinkOf(connection);
  if (link.phase == Link::Phase::Closed) return {};
  // The frame that reaches the count is itself dropped unanswered. With 3, the first two frames
  // are answered and the third closes the link; with 1 the first frame does.
  if (closeAfterFrames != 0 && ++link.frames >= closeAfterFrames) {
    link.phase = Link::Phase::Closed;
    server.CloseConnection(connection);
    return {};
  }
  if (link.phase == Link::Phase::Preamble) return OnPreamble(connection, link, body);
  // A body needs at least 8 bytes to hold the type word; shorter bodies go to OnRequest, which
  // refuses them.
  if (body.size() >= 8 && U16At(body, kTypeWordAt) == kLoginType) return OnLogin(connection, link, body);
  return OnRequest(connection, link, body);
}

// Head, account (u16 length), update block, parameters (u16 length); the first reply or a refusal.
std::vector<std::string> FakeBrokerServer::State::OnPreamble(int connection, Link& link, const std::string& body) {
  BrokerConnect connect;
  connect.connection = connection;
  // A body shorter than the head compares as unequal, so it counts as a token mismatch.
  connect.tokenMatched = body.compare(0, kConnectHead, token) == 0;
  std::size_t at = kConnectHead;
  bool whole = body.size() >= at + 2;
  if (whole) {
    const std::size_t accountLength = U16At(body, at);
    // The smallest whole preamble is the 29-byte head, the 2-byte account length, the account, 8
    // update bytes and the 2-byte parameter length; the parameters must then fit as well.
    whole = body.size() >= at + 2 + accountLength + 8 + 2;
    if (whole) {
      connect.account = body.substr(at + 2, accountLength);
      at += 2 + accountLength;
      connect.updateBlock = body.substr(at, 8);
      const std::size_t parameterLength = U16At(body, at + 8);
      whole = body.size() >= at + 10 + parameterLength;
      if (whole) connect.parameters = body.substr(at + 10, parameterLength);
    }
  }
  // Each preamble is recorded, refused or not, with only the newest kMaxRecords kept.
  connects.push_back(connect);
  if (connects.size() > kMaxRecords) connects.pop_front();
  // A refusal leaves the phase at Preamble, so the next frame on the link is read as a preamble
  // again.
  if (!connect.tokenMatched || !whole) return {"\xFF" + Gb18030("连接认证失败") + std::string(1, '\0')};
  link.phase = Link::Phase::Login;
  // Held like the answers to requests, under type 0: the link stays connecting meanwhile.
  if (const auto delay = delays.find(kFirstReplyType); delay != delays.end() && delay->second.count() > 0) {
    held.push_back({std::chrono::steady_clock::now(), kFirstReplyType, connection, {FirstReply()}});
    return {};
  }
  return {FirstReply()};
}

// Accepted, texts in GB18030 as the book writes them, the optional notice.
std::string FakeBrokerServer::State::FirstReply() const {
  // A fixed 20-byte head, then the language record, the notice record when one is set, and four
  // zero bytes at the end.
  std::string reply("\0\0\0\0" "FakeBroker\0" "\0" "\0\0\0\0", 20);
  reply += Record(16, std::string("#@language=zh_CN.gb18030\0", 25));
  if (!connectNotice.empty()) reply += Record(7, connectNotice);
  return reply + std::string(4, '\0');
}

// The login request travels in clear, its 299-byte header digested; an account of the book gets
// its session word, key and the login reply of its key mode.
std::vector<std::string> FakeBrokerServer::State::OnLogin(int connection, Link& link, const std::string& body) {
  // Too short to read a header, so it is refused with sequence 0 and nothing is recorded.
  if (body.size() < kHeader) return {buildReply(Refusal(kLoginType, 0, "登录请求不完整"))};
  BrokerPacket packet;
  packet.connection = connection;
  packet.decoded = body;
  ReadHeader(packet);
  // Only the first 299 bytes, with the signature area zeroed, are covered by the digest.
  packet.verified = body.substr(kDigestAt, kDigestSize) == Md5(WithoutSignature(body.substr(0, kHeader)));
  // Recorded before the checks, so a refused login still appears among the packets.
  Remember(packet);
  // A newcomer to the simulated broker joins the book at its trade password, in quick mode.
  const BrokerAccount* account = book.FindAccount(packet.account);
  // With SetAnySimulatedAccount on, any non-empty account passes here; the book adds it at the
  // trade password step.
  const bool known = account != nullptr || (anySimulatedAccount && !packet.account.empty());
  if (!known || !packet.verified)
    return {buildReply(Refusal(kLoginType, packet.sequence, known ? "登录请求校验失败" : "账户不存在"))};

  // The link's old replies leave repliesKept before the link is reset, so the shared count stays
  // equal to what the links hold.
  repliesKept -= link.replies.size();
  link = Link{};
  link.phase = Link::Phase::TradePassword;
  link.account = packet.account;
  link.accountField = body.substr(144, 16);
  const auto mode = keyModes.find(packet.account);
  const bool keyPair = account != nullptr && account->keyPair;
  // A mode set by SetKeyMode wins. Otherwise only an account known to the book and marked key-pair
  // gets KeyMode::KeyPair, so newcomers always get quick mode.
  link.mode = mode != keyModes.end() ? mode->second : (keyPair ? KeyMode::KeyPair : KeyMode::Quick);
  // Each connection gets its own session word: connection 2 gives 0x11223344 + 0x02020202 =
  // 0x13243546.
  link.sessionWord = 0x11223344u + static_cast<unsigned int>(connection) * 0x01010101u;
  std::string iv("FBIV\0\0\0\0", 8);
  // The connection number fills the IV's last four bytes in host order, so the key differs per
  // connection even for the same account.
  std::memcpy(iv.data() + 4, &connection, 4);
  link.key = AccountKeyMaterial(link.accountField, iv);
  // The first request after login must carry the login's sequence plus one.
  link.lastSequence = packet.sequence;

  LoginKeyReply reply;
  reply.sequence = packet.sequence;
  reply.sessionWord = link.sessionWord;
  reply.iv = iv;
  reply.compress = compressRequests;
  reply.typeFifteenOnly = typeFifteenOnly;
  if (link.mode == KeyMode::Quick) return {buildQuickKeyReply(reply)};
  reply.defaultCommPassword = account == nullptr || account->commPassword.empty();
  // Accounts with no communication password, and newcomers, get the fixed default, and the reply
  // says so through defaultCommPassword.
  const std::string commPassword = reply.defaultCommPassword ? "246135" : account->commPassword;
  return {buildKeyInfoReply(reply, commPassword, BrokerRsaKey::DemoClientKey(), BrokerRsaKey::DemoServerKey())};
}

std::vector<std::string> FakeBrokerServer::State::OnRequest(int connection, Link& link, const std::string& body) {
  BrokerPacket packet;
  packet.connection = connection;
  // A link at Login has not logged in yet and has no key, so nothing can be opened; the same holds
  // for a body that does not decipher to a header.
  const bool opened = link.phase != Link::Phase::Login && Open(link, body, packet);
  if (!opened) {
    // Nothing to seal with, or nothing to read: the request is refused in clear.
    TradeReply refusal = Refusal(body.size() >= 8 ? static_cast<unsigned short>(U16At(body, kTypeWordAt) & 0xFFF) : 0, 0,
                                 "请求无法解析");
    refusal.typeWord |= kNotEnciphered;
    return {buildReply(refusal, link.sessionWord)};
  }
  Remember(packet);
  // lastSequence moves to the packet's number even when it is out of order. Example: last 5 and
  // then 7 is refused, but a following 8 is taken.
  const bool inOrder = packet.sequence == link.lastSequence + 1;
  link.lastSequence = packet.sequence;
  if (!packet.verified || !inOrder || packet.sessionWord != link.sessionWord ||
      packet.account != TextAt(link.accountField, 0, 16))
    return {Seal(link, Refusal(packet.type, packet.sequence, "请求包头错误"))};
  // The packet is recorded and the link closed before any answer is built, so the book sees
  // nothing of this request.
  if (FaultOf(packet.type).kind == ReplyFault::LostUnread) {
    link.phase = Link::Phase::Closed;
    server.CloseConnection(connection);
    return {};
  }
  std::vector<std::string> bodies = ApplyFault(connection, link, FaultOf(packet.type), Answer(link, packet));
  if (bodies.empty()) return {};
  const auto delay = delays.find(packet.type);
  // Any delay entry, even zero, holds the answer until the next SendDue, which runs when the
  // server is idle.
  if (delay == delays.end()) return bodies;
  held.push_back({std::chrono::steady_clock::now(), packet.type, connection, std::move(bodies)});
  return {};
}

// The login steps the server answers itself; every other request from the book (or its script),
// followed by the pushes it left.
std::vector<std::string> FakeBrokerServer::State::Answer(Link& link, const BrokerPacket& packet) {
  // Refused answers the login steps with the busy refusal at once; other types get it only after
  // the logged-in and password checks below.
  const bool refused = FaultOf(packet.type).kind == ReplyFault::Refused;
  if (refused && (packet.type == kTradePasswordType || packet.type == kCompletionType))
    return {Seal(link, Refusal(packet.type, packet.sequence, kBusy))};
  if (packet.type == kTradePasswordType) return {Seal(link, TradePasswordReply(packet.connection, link, packet))};
  if (packet.type == kCompletionType) return {Seal(link, CompletionReply(link, packet))};
  if (link.phase != Link::Phase::LoggedIn)
    return {Seal(link, Refusal(packet.type, packet.sequence, "尚未登录"))};
  // Types in kOwnPasswordTypes carry another password in that place, and an empty password is not
  // checked at all.
  if (!packet.password.empty() && packet.password != link.tradePassword && !kOwnPasswordTypes.count(packet.type))
    return {Seal(link, Refusal(packet.type, packet.sequence, "交易密码错误"))};
  std::vector<TradeReply> pushes;
  const auto script = scripted.find(packet.type);
  // A scripted answer replaces the book's for its type, so the book and its ledgers do not change
  // and no pushes follow.
  TradeReply reply = refused                    ? Refusal(packet.type, packet.sequence, kBusy)
                     : script != scripted.end()   ? script->second
                                                  : book.Answer(LoggedRequest(packet), pushes);
  // OtherSequence answers with the request's sequence plus one, so the reply matches no request.
  reply.sequence = packet.sequence + (FaultOf(packet.type).kind == ReplyFault::OtherSequence ? 1 : 0);
  std::vector<std::string> bodies{Seal(link, reply, FaultOf(packet.type).kind == ReplyFault::Unreadable)};
  // Pushes get sequence 0 and are sealed after the reply, so they follow it on the link.
  for (TradeReply& push : pushes) {
    push.sequence = 0;
    bodies.push_back(Seal(link, push));
  }
  return bodies;
}

FakeBrokerServer::State::Fault FakeBrokerServer::State::FaultOf(unsigned short type) const {
  const auto fault = faults.find(type);
  return fault != faults.end() ? fault->second : Fault{};
}

std::vector<std::string> FakeBrokerServer::State::ApplyFault(int connection, Link& link, const Fault& fault,
                                                             std::vector<std::string> bodies) {
  switch (fault.kind) {
    case ReplyFault::Twice:
      // The copy of the reply goes right after the first one, ahead of any pushes. Answer always
      // returns at least one body.
      bodies.insert(bodies.begin() + 1, bodies.front());
      return bodies;
    case ReplyFault::CutAndClose: {
      const std::string frame = FakeTradeServer::Frame(bodies.front());
      // At most one byte fewer than the whole frame is sent, so the client never gets a complete
      // packet; a cut of 0 sends nothing before the close.
      server.SendBytesTo(connection, frame.substr(0, std::min(fault.cutBytes, frame.size() - 1)));
      break;
    }
    // The reply was already logged by Seal but is never sent.
    case ReplyFault::CloseUnanswered:
      break;
    case ReplyFault::AfterGarbage:
      // The garbage goes as its own packet before the real answer.
      bodies.insert(bodies.begin(), Garbage());
      return bodies;
    default:
      return bodies;
  }
  link.phase = Link::Phase::Closed;
  server.CloseConnection(connection);
  return {};
}

// The trade password checked against the book: the ticket and the holder's name, or an error.
TradeReply FakeBrokerServer::State::TradePasswordReply(int connection, Link& link, const BrokerPacket& packet) {
  const BrokerAccount* account = book.FindAccount(link.account);
  // A newcomer is created with the password it sends, so its first trade password always passes.
  if (account == nullptr && anySimulatedAccount) account = book.AddSimulatedAccount(link.account, packet.password);
  // Only the first 16 characters of the book's password are compared, since the header place holds
  // 16 bytes.
  if (account == nullptr || packet.password != account->tradePassword.substr(0, 16))
    return Refusal(kTradePasswordType, packet.sequence, "交易密码错误");
  TradeReply reply;
  reply.typeWord = kTradePasswordType;
  reply.sequence = packet.sequence;
  std::string ticket(kTicketSize, '\0');
  // Letters cycle from 'A' shifted by the connection number: connection 1 gets "BCD…", 48 of them,
  // with 'A' again after 'Z'.
  for (std::size_t i = 0; i < kTicketSize; ++i) ticket[i] = static_cast<char>('A' + (i + static_cast<std::size_t>(connection)) % 26);
  reply.fields[kTicketAt] = ticket;
  reply.fields[kHolderNameAt] = Gb18030(account->holderName).substr(0, kHolderNameSize);
  link.tradePassword = packet.password;
  // Any phase that gets here moves to Completion, so a logged-in link that checks its password
  // again must complete again before making other requests.
  link.phase = Link::Phase::Completion;
  return reply;
}

// The holder table, the fund account and the optional branch notice; the link is logged in.
TradeReply FakeBrokerServer::State::CompletionReply(Link& link, const BrokerPacket& packet) {
  // A repeated completion on a logged-in link is answered again.
  if (link.phase != Link::Phase::Completion && link.phase != Link::Phase::LoggedIn)
    return Refusal(kCompletionType, packet.sequence, "请先校验交易密码");
  const BrokerAccount* account = book.FindAccount(link.account);
  TradeReply reply;
  reply.typeWord = kCompletionType;
  reply.sequence = packet.sequence;
  reply.dataPart = book.HolderTable(link.account);
  reply.fields[kFundAccountAt] = (account != nullptr ? account->fundAccount : std::string()) + '\0';
  // The notice goes prefixed with "%%" and zero-ended.
  if (!branchNotice.empty()) reply.fields[kMessageAt] = "%%" + branchNotice + '\0';
  link.phase = Link::Phase::LoggedIn;
  return reply;
}

// Deciphered with the link's key (the compressed form inflated), the plain form's zero padding
// removed, the signature or digest checked; false when it cannot hold a header.
bool FakeBrokerServer::State::Open(const Link& link, const std::string& body, BrokerPacket& packet) const {
  // The body must reach kZipHead, and its length past the first 8 bytes must be whole 8-byte
  // blocks.
  if (body.size() < kZipHead || (body.size() - 8) % 8 != 0) return false;
  // Bit 0x20 of byte 7 marks the compressed form, which carries no zero padding to strip.
  packet.compressed = (static_cast<unsigned char>(body[7]) & 0x20) != 0;
  std::string plain = OpenPacket(body, link.key);
  if (!packet.compressed) {
    std::size_t padding = 0;
    // At most seven trailing zero bytes are dropped, one block's worth of padding.
    while (padding < 7 && !plain.empty() && plain.back() == '\0') {
      plain.pop_back();
      ++padding;
    }
  }
  if (plain.size() < kHeader) return false;
  packet.decoded = plain;
  ReadHeader(packet);
  const std::string covered = WithoutSignature(plain);
  // Key-pair links check the client's RSA signature; quick links compare the MD5 digest. Both
  // cover the whole deciphered text with the signature area zeroed.
  packet.verified = link.mode == KeyMode::KeyPair
                        ? SignatureHoldsMd5(plain.substr(kDigestAt, kSignatureArea), covered,
                                            reinterpret_cast<const unsigned char*>(clientPublicRecord.data()))
                        : plain.substr(kDigestAt, kDigestSize) == Md5(covered);
  return true;
}

SealKeys FakeBrokerServer::State::Keys(const Link& link) const {
  SealKeys keys;
  keys.key = link.key;
  // Every link is sealed with the same demo server key.
  keys.serverKey = &BrokerRsaKey::DemoServerKey();
  keys.sessionWord = link.sessionWord;
  return keys;
}

// Key-pair sessions get signed replies; quick sessions the outer form, compressed when long.
std::string FakeBrokerServer::State::Seal(Link& link, const TradeReply& reply, bool spoilt) {
  // The reply is logged before sealing, so it counts as given even when a fault then closes the
  // link without sending it.
  LogReply(link, reply);
  const std::string decoded = buildReply(reply, link.sessionWord);
  SealKeys keys = Keys(link);
  keys.spoilt = spoilt;
  if (link.mode == KeyMode::KeyPair) return sealReply(decoded, SealMode::Signed, keys);
  // Example: a 1500-byte decoded reply goes as OuterCompressed, and one of 1024 bytes or fewer
  // goes plain.
  return sealReply(decoded, decoded.size() > kCompressAbove ? SealMode::OuterCompressed : SealMode::Outer, keys);
}

// Over the bound, the oldest replies of the oldest connection that has any go first.
void FakeBrokerServer::State::LogReply(Link& link, const TradeReply& reply) {
  link.replies.push_back(reply);
  // The bound is for all links together. Example: the 4097th reply removes the oldest reply of the
  // lowest-numbered link that has any, which may be another connection's.
  for (++repliesKept; repliesKept > kMaxRecords; --repliesKept) {
    const auto oldest = std::find_if(links.begin(), links.end(), [](const Link& kept) { return !kept.replies.empty(); });
    if (oldest == links.end()) break;
    oldest->replies.erase(oldest->replies.begin());
  }
}

void FakeBrokerServer::State::Remember(BrokerPacket& packet) {
  // The number counts every packet ever recorded, so it keeps rising after the oldest packets drop
  // off the front.
  packet.number = packetsLogged++;
  packet.request = RequestOf(packet).fields;
  packets.push_back(packet);
  if (packets.size() > kMaxRecords) packets.pop_front();
}

void FakeBrokerServer::State::SendDue() {
  std::lock_guard<std::mutex> lock(mutex);
  const auto now = std::chrono::steady_clock::now();
  for (auto it = held.begin(); it != held.end();) {
    // The delay is looked up now, not when the answer was held. A delay changed or removed by the
    // test applies to answers already waiting, and a held answer whose delay was removed goes at
    // this tick.
    const auto delay = delays.find(it->type);
    if (delay != delays.end() && it->arrived + delay->second > now) {
      ++it;
      continue;
    }
    for (const std::string& body : it->bodies) server.SendPacketTo(it->connection, body);
    it = held.erase(it);
  }
}

FakeBrokerServer::FakeBrokerServer(FakeBrokerBook book) : state_(std::make_unique<State>(std::move(book))) {
  // The raw pointer holds because the server is the State's last member and stops before the rest
  // of the State goes.
  state_->server.SetIdle([state = state_.get()] { state->SendDue(); });
  // What the connections send is opened and logged as packets; the raw bytes are not needed.
  state_->server.SetKeepReceived(false);
}

FakeBrokerServer::~FakeBrokerServer() = default;

void FakeBrokerServer::SetPort(unsigned short port) { state_->server.SetPort(port); }

bool FakeBrokerServer::Start() { return state_->server.Start(); }

unsigned short FakeBrokerServer::port() const { return state_->server.port(); }

void FakeBrokerServer::SetToken(const std::string& head) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Cut to 29 bytes or padded with zero bytes: "abc" becomes "abc" and 26 zeros.
  state_->token = head.substr(0, kConnectHead);
  state_->token.resize(kConnectHead, '\0');
}

void FakeBrokerServer::SetKeyMode(const std::string& account, KeyMode mode) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->keyModes[account] = mode;
}

void FakeBrokerServer::SetCompressRequests(bool on) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->compressRequests = on;
}

void FakeBrokerServer::SetTypeFifteenOnly(bool on) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->typeFifteenOnly = on;
}

void FakeBrokerServer::SetAnySimulatedAccount(bool on) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->anySimulatedAccount = on;
}

void FakeBrokerServer::SetConnectNotice(const std::string& text) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->connectNotice = text;
}

void FakeBrokerServer::SetBranchNotice(const std::string& text) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->branchNotice = text;
}

void FakeBrokerServer::CloseAfterFrames(std::size_t frames) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->closeAfterFrames = frames;
}

void FakeBrokerServer::DelayReplies(unsigned short requestType, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->delays[requestType] = delay;
}

void FakeBrokerServer::ScriptAnswer(unsigned short requestType, const TradeReply& answer) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->scripted[requestType] = answer;
}

void FakeBrokerServer::SetReplyFault(unsigned short requestType, ReplyFault fault, std::size_t cutBytes) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->faults[requestType] = {fault, cutBytes};
}

void FakeBrokerServer::CloseConnections() { state_->server.CloseConnections(); }

void FakeBrokerServer::ReplaceBook(FakeBrokerBook book) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The new book keeps the old book's clocks. The links stay as they are, and logged-in links go
  // on against the new book.
  book.KeepClocksOf(state_->book);
  state_->book = std::move(book);
}

const std::string& FakeBrokerServer::Garbage() {
  static const std::string garbage("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16);
  return garbage;
}

std::string FakeBrokerServer::PlaceFromAnotherTerminal(const std::string& account, unsigned short type,
                                                      const std::string& code, const std::string& price,
                                                      const std::string& amount) {
  BrokerRequest request;
  request.type = type;
  request.account = account;
  request.fields = {{"stockcode", code}, {"price", price}, {"amount", amount}};
  std::vector<TradeReply> pushes;
  std::lock_guard<std::mutex> lock(state_->mutex);
  // The book is called directly, bypassing any link, so nothing is sealed, logged or pushed, and
  // the deal push of a fill is dropped. The fields use the alternative keys that the book's
  // FieldOf also accepts.
  if (state_->book.Answer(request, pushes).errorCode != 0) return std::string();
  const BrokerLedger* ledger = state_->book.Ledger(account);
  // The new contract is read as the account's last order; an empty result means the order was
  // refused.
  return ledger && !ledger->orders.empty() ? ledger->orders.back().contract : std::string();
}

void FakeBrokerServer::ShiftClock(long long seconds) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->book.ShiftClock(seconds);
}

void FakeBrokerServer::SetClockToHour(int hour) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->book.SetClockToHour(hour);
}

void FakeBrokerServer::ShiftQueryClock(long long seconds) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->book.ShiftQueryClock(seconds);
}

void FakeBrokerServer::StartNewTradingDay() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->book.StartNewTradingDay();
}

void FakeBrokerServer::HideFirstOrders(std::size_t count) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->book.HideFirstOrders(count);
}

void FakeBrokerServer::Push(const TradeReply& push) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  TradeReply unanswered = push;
  // Unasked pushes go with sequence 0, to every link that is logged in at this moment, and each
  // copy is logged in its link's replies.
  unanswered.sequence = 0;
  for (std::size_t i = 0; i < state_->links.size(); ++i) {
    State::Link& link = state_->links[i];
    if (link.phase == State::Link::Phase::LoggedIn)
      state_->server.SendPacketTo(static_cast<int>(i), state_->Seal(link, unanswered));
  }
}

void FakeBrokerServer::Inject(const std::string& packet) { state_->server.SendPacket(packet); }

SealKeys FakeBrokerServer::KeysOf(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Asking about a connection number that has not connected yet creates its Link with an empty
  // key.
  return state_->Keys(state_->LinkOf(connection));
}

FakeBrokerServer::KeyMode FakeBrokerServer::ModeOf(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->LinkOf(connection).mode;
}

bool FakeBrokerServer::LoggedIn(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->LinkOf(connection).phase == State::Link::Phase::LoggedIn;
}

int FakeBrokerServer::Accepted() const { return state_->server.Accepted(); }

std::vector<BrokerConnect> FakeBrokerServer::Connects() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return {state_->connects.begin(), state_->connects.end()};
}

std::vector<BrokerPacket> FakeBrokerServer::Packets() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return {state_->packets.begin(), state_->packets.end()};
}

std::vector<TradeReply> FakeBrokerServer::Replies(int connection) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->LinkOf(connection).replies;
}

bool FakeBrokerServer::WaitForLoggedIn(int connection, std::chrono::milliseconds limit) const {
  // Each check takes the state's mutex through LoggedIn, so the wait never holds the lock while
  // frames are being handled.
  return WaitUntil([&] { return LoggedIn(connection); }, limit);
}

bool FakeBrokerServer::WaitForPackets(std::size_t count, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return Packets().size() >= count; }, limit);
}

bool FakeBrokerServer::WaitForReplies(std::size_t count, int connection, std::chrono::milliseconds limit) const {
  return WaitUntil([&] { return Replies(connection).size() >= count; }, limit);
}

}  // namespace testsupport
