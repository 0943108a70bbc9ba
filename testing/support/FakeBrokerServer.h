#pragma once
// The project's fake trade server on 127.0.0.1: it speaks the broker's side of a trade link on
// FakeTradeServer's handler mode. It checks the connect head against its token and answers the
// first reply (or a refusal), logs an account of its book in with the quick key packet or the
// key-info packet, opens, verifies and records every later client packet (deciphered with the
// account's key, signature or digest checked, session word, sequence, account and password
// checked), answers the trade password and the login completion itself and every other request
// from its book (FakeBrokerBook), sealed for the session's key mode, with the deal pushes that
// follow. Requests carry the trade password of the login in their header, transfers the fund
// password and password changes the old password instead, which the book checks. Refusals are
// in Chinese, as a broker's are. It keeps no bytes of its connections and a bounded log. Knobs let tests script it: token, key mode per account, close after N frames, delayed
// replies, closing, pushes, raw packets, a scripted answer and a faulty answer per request type.
// Thread safety: any thread may call the knobs and read the records while it runs; the book is
// used from the server's thread only.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FakeBrokerBook.h"
#include "support/SanitizerBuild.h"
#include "support/TradeReplyBuilder.h"

namespace testsupport {

// One client packet as the server opened it.
struct BrokerPacket {
  int connection = 0;
  std::size_t number = 0;      // its place among every packet logged since the start
  std::string decoded;         // the whole request, padding removed
  unsigned short type = 0;     // header 6
  bool compressed = false;     // it came in the compressed form
  bool verified = false;       // its signature (key-pair session) or digest held
  unsigned int sessionWord = 0;
  unsigned int sequence = 0;
  std::string account;         // header 144, trailing zeros removed
  std::string password;        // header 160, the same
  std::map<std::string, std::string> fields;  // the key=value lines after "ND=1.0"
  std::map<std::string, std::string> common;  // the common block's key=value lines
  std::string loginSecond;     // the text after the last line feed
  std::map<std::string, std::string> request;  // the fields as the book reads them, header's too
};

// One connect preamble.
struct BrokerConnect {
  int connection = 0;
  bool tokenMatched = false;
  std::string account;
  std::string updateBlock;
  std::string parameters;
};

class FakeBrokerServer {
 public:
  enum class KeyMode { Quick, KeyPair };
  static constexpr unsigned short kDefaultPort = 17601;
  // The error code of replies the server itself refuses with (wrong password, bad header, an
  // unknown account, a request before the login).
  static constexpr short kRefused = -1;

  explicit FakeBrokerServer(FakeBrokerBook book = FakeBrokerBook::DemoBook());
  ~FakeBrokerServer();
  FakeBrokerServer(const FakeBrokerServer&) = delete;
  FakeBrokerServer& operator=(const FakeBrokerServer&) = delete;

  // Before Start: the port (0, the default: any free port).
  void SetPort(unsigned short port);
  bool Start();
  unsigned short port() const;

  // The 29 bytes a client's connect head must hold (29 zero bytes unless set).
  void SetToken(const std::string& head);
  // An account's key mode (else the book's: key-info packet for accounts with a key pair).
  void SetKeyMode(const std::string& account, KeyMode mode);
  // "Z" in login replies: clients compress their requests afterwards.
  void SetCompressRequests(bool on);
  // The quick key packet's bit 0x4 at 214: only request type 15 before the login completes.
  void SetTypeFifteenOnly(bool on);
  // Accounts the book does not know log in as accounts of the simulated broker, which takes the
  // quote account as it is typed: each joins the book (AddSimulatedAccount) with the trade
  // password of its first login.
  void SetAnySimulatedAccount(bool on);
  // The kind 7 notice of the first reply, and the "%%" branch notice of the login completion
  // ("" leaves them out, the default).
  void SetConnectNotice(const std::string& text);
  void SetBranchNotice(const std::string& text);
  // A connection is closed once it has sent this many frames, the last one unanswered (0: never).
  void CloseAfterFrames(std::size_t frames);
  // Replies to requests of the type are held this long after the request came; a new delay
  // applies to the replies held already too (0 sends them at once). Type kFirstReplyType holds
  // the first reply of every new link, which stays connecting until it goes.
  static constexpr unsigned short kFirstReplyType = 0;
  void DelayReplies(unsigned short requestType, std::chrono::milliseconds delay);
  // Requests of the type get this answer (its sequence set) in place of the book's.
  void ScriptAnswer(unsigned short requestType, const TradeReply& answer);
  // How the server mishandles its answers to requests of one type (the request is logged in any
  // case): sent twice, sent under the next sequence number, the link closed after the first
  // cutBytes of the answer's frame, the link closed with the request unanswered, the link closed
  // with the request lost on its way (the book never takes it), or a frame of Garbage() in front
  // of the answer in the same write,
  // or answered with a refusal of its own ("系统繁忙，请稍后再试") in place of the book's (a login
  // step's too: the link stays up, not logged in),
  // or answered with one byte of its digest flipped, so that the client cannot read it (the book
  // took the request, the link stays up).
  enum class ReplyFault { None, Twice, OtherSequence, CutAndClose, CloseUnanswered, LostUnread, AfterGarbage, Refused,
                          Unreadable };
  void SetReplyFault(unsigned short requestType, ReplyFault fault, std::size_t cutBytes = 0);
  void CloseConnections();
  // The book as a restarted server reads it afresh (every account's money and securities as
  // the book starts them), its clocks kept. With CloseConnections, what a client sees of a restart.
  void ReplaceBook(FakeBrokerBook book);
  // An order of the account that another terminal of it (its phone or web terminal) places with
  // the broker: type 258 (buy) or 259 (sell). Its contract, or "" when the book refused it.
  std::string PlaceFromAnotherTerminal(const std::string& account, unsigned short type, const std::string& code,
                                       const std::string& price, const std::string& amount);
  // FakeBrokerBook::ShiftClock, ShiftQueryClock and StartNewTradingDay, while the server runs.
  void ShiftClock(long long seconds);
  // FakeBrokerBook::SetClockToHour: tests whose outcome depends on the broker's day set it.
  void SetClockToHour(int hour);
  void ShiftQueryClock(long long seconds);
  void StartNewTradingDay();
  void HideFirstOrders(std::size_t count);
  // 16 bytes that are no packet of any kind.
  static const std::string& Garbage();
  // A sequence-0 reply sealed for each logged-in connection.
  void Push(const TradeReply& push);
  // Bytes as they are in one frame to every open connection: any malformed packet.
  void Inject(const std::string& packet);

  // How replies to a logged-in connection are sealed, so that a test crafts its own.
  SealKeys KeysOf(int connection) const;
  KeyMode ModeOf(int connection) const;
  bool LoggedIn(int connection) const;

  int Accepted() const;
  // The newest connects and packets, at most a few thousand: the older ones are let go.
  std::vector<BrokerConnect> Connects() const;
  std::vector<BrokerPacket> Packets() const;
  // The replies sent, in their decoded form (before sealing), per connection in order; the oldest
  // of all connections are let go past a few thousand.
  std::vector<TradeReply> Replies(int connection = 0) const;

  bool WaitForLoggedIn(int connection = 0, std::chrono::milliseconds limit = kReplyLimit) const;
  bool WaitForPackets(std::size_t count, std::chrono::milliseconds limit = kReplyLimit) const;
  bool WaitForReplies(std::size_t count, int connection = 0,
                      std::chrono::milliseconds limit = kReplyLimit) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testsupport
