/*
 * Drives CTradeSessionData::HandleReceiveData with server packets made by the test support
 * builders, and checks how the login handshake and later replies are decoded. Each SessionKit
 * wraps one session. StartLogin puts it in the state of a link whose login was sent, and KeyUp
 * then feeds either a quick key reply or a key-info reply so that the session holds that mode's
 * keys. Replies after login are sealed to suit the key mode, and requests the session packs are
 * opened again with the account key to check their digest or signature, session word and ticket. A
 * table of malformed packets pins each decode error code, and a threaded test checks that requests
 * never mix the keys of two alternating login replies.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HexBytes.h"
#include "TradeSessionTestKit.h"
#include "support/BrokerCrypto.h"
#include "support/Hd10Builder.h"
#include "support/TradeReplyBuilder.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "util/CTLSmartBuffer.h"

using testsupport::BrokerRsaKey;
using testsupport::LoginKeyReply;
using testsupport::SealKeys;
using testsupport::SealMode;
using tradekit::SessionKit;
using tradekit::Text;
using tradekit::U32At;

namespace {

// Together with kIv this gives the account key material in Keys(); the same account feeds the key
// derivation that is checked against a fixed hex value.
constexpr char kAccount[] = "12345678";
constexpr char kIv[] = "IV345678";
// Session word carried by the login replies and used by outerPacket; once the login reply is
// accepted, the session writes it at offset 2 of each later request head.
constexpr unsigned int kWord = 0x11223344;
// Communication password that key-info replies are built with unless a test passes another; its
// MD5 is the built-in default the session accepts when no other default is set.
constexpr char kDefaultPassword[] = "246135";

// Quick uses the quick key reply and installs no server public key; KeyPair uses the key-info
// reply and does install it.
enum class KeyMode { Quick, KeyPair };

const BrokerRsaKey& ClientKey() { return BrokerRsaKey::DemoClientKey(); }
const BrokerRsaKey& ServerKey() { return BrokerRsaKey::DemoServerKey(); }

// The keys a server would seal replies with: the account's key material, the server's RSA key for
// signing, and the session word.
SealKeys Keys() {
  SealKeys keys;
  keys.key = testsupport::AccountKeyMaterial(kAccount, kIv);
  keys.serverKey = &ServerKey();
  keys.sessionWord = kWord;
  return keys;
}

// How the server sends ordinary replies to a session of the key mode.
SealMode SealOf(KeyMode mode) { return mode == KeyMode::Quick ? SealMode::Outer : SealMode::Signed; }

// Hands one whole packet to the session and returns the decode result: a negative error code,
// zero, or a login step such as LOGIN_REPLIED.
int Feed(SessionKit& kit, const std::string& packet, CTradeReplyData& reply) {
  return kit->HandleReceiveData(packet.data(), static_cast<int>(packet.size()), reply);
}

// For callers that do not look at the decoded reply; it is discarded.
int Feed(SessionKit& kit, const std::string& packet) {
  CTradeReplyData reply;
  return Feed(kit, packet, reply);
}

// A fresh link of the account whose login request went out.
void StartLogin(SessionKit& kit) {
  // Tests rely on a session in this state having no server public key and packing requests under
  // the empty key, as the login refusal test shows.
  kit->_clear_trade_context();
  kit->_set_account(kAccount);
  kit->SetLoginState(CTradeSessionData::STATE_LOGIN_SENT);
}

// compress makes the reply turn request compression on, and defaultCommPassword marks the reply as
// using the default communication password.
LoginKeyReply Login(bool compress = false) {
  LoginKeyReply login;
  login.sessionWord = kWord;
  login.iv = kIv;
  login.compress = compress;
  login.defaultCommPassword = true;
  return login;
}

// Built with the client's and server's RSA keys; if the password differs from the one the session
// expects, decoding fails with -104.
std::string KeyInfo(const LoginKeyReply& login, const std::string& password = kDefaultPassword) {
  return testsupport::buildKeyInfoReply(login, password, ClientKey(), ServerKey());
}

std::string LoginPacket(KeyMode mode, bool compress = false) {
  return mode == KeyMode::Quick ? testsupport::buildQuickKeyReply(Login(compress)) : KeyInfo(Login(compress));
}

// The login reply of the mode taken: the session holds the mode's keys.
void KeyUp(SessionKit& kit, KeyMode mode) {
  StartLogin(kit);
  // An ASSERT inside a void helper only leaves this helper, so callers carry on even after the
  // login reply is refused.
  ASSERT_EQ(Feed(kit, LoginPacket(mode)), CTradeSessionData::LOGIN_REPLIED);
}

std::string Sealed(const std::string& reply, KeyMode mode) { return testsupport::sealReply(reply, SealOf(mode), Keys()); }

// The four bytes of value in host order; the outer zlib form uses them as the claimed unpacked
// length placed before the deflated body.
std::string U32Text(unsigned int value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Writes value low byte first over two bytes starting at at; the table uses it to forge the key
// block length at offset 317, so 63 becomes bytes 0x3F 0x00.
std::string WithU16(std::string bytes, std::size_t at, unsigned int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

// XOR with the nonzero 0x5A always changes the byte, so a marker or digest covering it can no
// longer match.
std::string Flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

// A plain reply with the given type word and sequence and no error, message or data; the
// malformed-packet table cuts and corrupts the 0x605 one.
std::string Query(unsigned short typeWord, unsigned int sequence = 0) {
  return testsupport::buildReply(typeWord, sequence, 0, "", 0, "");
}

// One malformed packet: a name for failure messages, how to prepare the session, how to build the
// packet (run after preparation, on a fresh kit), and the code that both the return value and the
// reply's errorcode must hold.
struct ErrorRow {
  const char* packet;
  std::function<void(SessionKit&)> setUp;
  std::function<std::string()> make;
  int code;
};

void Fresh(SessionKit& kit) { StartLogin(kit); }
void QuickKeys(SessionKit& kit) { KeyUp(kit, KeyMode::Quick); }
void PairKeys(SessionKit& kit) { KeyUp(kit, KeyMode::KeyPair); }

// The codes come in groups: -100 for framing, length and block-size faults; -11 to -13 for the
// outer compressed form; -101 and -105 for outer and quick digest mismatches; -102 to -104 for
// key-info faults; -106 for an enciphered reply the session has no key for; -107 for a bad
// signature; and -108 for the type-fifteen-only quick reply.
std::vector<ErrorRow> ErrorTable() {
  const std::string plain = Query(0x605);
  return {
      {"10 bytes", Fresh, [] { return std::string("\xFD\xFF") + std::string(8, '\0'); }, -100},
      {"no marker", Fresh, [plain] { return Flipped(plain, 0); }, -100},
      {"shorter than a reply", Fresh, [plain] { return plain.substr(0, 316); }, -100},
      {"outer form claiming 20,000,000 bytes", Fresh,
       [plain] { return testsupport::outerPacket(kWord, 0x5000, U32Text(20000000) + testsupport::Deflate(plain)); },
       -11},
      {"outer form claiming over 1000 times its length", Fresh,
       [] { return testsupport::outerPacket(kWord, 0x5000, U32Text(100000) + testsupport::Deflate(std::string(60, 'z'))); },
       -11},
      {"corrupt zlib body", Fresh,
       [plain] { return testsupport::outerPacket(kWord, 0x5000, U32Text(321) + "not a zlib stream at all"); }, -12},
      {"flag 0x2000 without 0x1000", Fresh, [plain] { return testsupport::outerPacket(kWord, 0x6000, plain); }, -13},
      {"outer digest mismatch", Fresh,
       [plain] { return Flipped(testsupport::sealReply(plain, SealMode::OuterClear, Keys()), 10 + 20); }, -101},
      {"outer body not whole DES blocks", QuickKeys,
       [plain] { return testsupport::sealReply(plain, SealMode::Outer, Keys()) + "abc"; }, -100},
      {"outer body shorter than a reply", Fresh,
       [plain] { return testsupport::outerPacket(kWord, 0x4000, plain.substr(0, 200)); }, -100},
      {"key block length 63", Fresh, [] { return WithU16(KeyInfo(Login()), 317, 63); }, -102},
      {"key block length 129", Fresh, [] { return WithU16(KeyInfo(Login()), 317, 129); }, -102},
      {"key-info digest mismatch", Fresh, [] { return Flipped(KeyInfo(Login()), 300); }, -103},
      {"wrong communication password", PairKeys, [] { return KeyInfo(Login(), "not the password"); }, -104},
      {"RSA block holding fewer than 8 bytes", Fresh,
       [] {
         LoginKeyReply login = Login();
         // Without a digest, overwriting bytes cannot trigger the digest mismatch -103, so the
         // result comes from the RSA block itself.
         login.withDigest = false;
         std::string packet = KeyInfo(login);
         // replace returns the edited string; 2273 plus 128 is 2401, so the RSA block is the last
         // 128 bytes of a 2401-byte packet.
         return packet.replace(2273, 128, ClientKey().Encrypt("abc"));
       },
       -104},
      {"quick digest mismatch", Fresh, [] { return Flipped(testsupport::buildQuickKeyReply(Login()), 200); }, -105},
      {"quick packet shorter than its IV", Fresh,
       [] {
         LoginKeyReply login = Login();
         login.withDigest = false;
         // Cutting the packet to 320 bytes makes it end before its IV, and with no digest this
         // shortness alone must give -105.
         return testsupport::buildQuickKeyReply(login).substr(0, 320);
       },
       -105},
      {"enciphered 0x200 reply before any key", Fresh, [] { return Query(0x200); }, -106},
      {"enciphered reply of a quick session", QuickKeys, [] { return Query(0x200); }, -106},
      {"bad signature", PairKeys,
       [plain] {
         SealKeys keys = Keys();
         // The reply is signed with the client's key instead of the server's, so the session's
         // signature check fails.
         keys.serverKey = &ClientKey();
         return testsupport::sealReply(plain, SealMode::Signed, keys);
       },
       -107},
      {"quick packet with 0x4 at 214", Fresh,
       [] {
         LoginKeyReply login = Login();
         // The session refuses this reply with -108, but it still grants privilege type 15, as the
         // type-fifteen test checks.
         login.typeFifteenOnly = true;
         return testsupport::buildQuickKeyReply(login);
       },
       -108},
      {"enciphered length not a multiple of 8", PairKeys, [plain] { return Sealed(plain, KeyMode::KeyPair) + "abc"; },
       -100},
  };
}

// A request of the logged-in session awaiting its reply: its sequence.
unsigned int SendAwaited(SessionKit& kit, unsigned int contextId, unsigned short type = 0x44) {
  kit->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
  CTradeRequestData request;
  request.SetValue("req_type", type);
  CTradeRequestParam param;
  param.m_dwContextID = contextId;
  pendrel::CTLSmartBuffer buffer;
  EXPECT_EQ(kit->PacketRequest(request, param, buffer), 0);
  return param.m_dwSequence;
}

std::string Ticket() {
  std::string ticket;
  // TICKET_SIZE letters cycling from a to z; the completion request must carry them as the 48
  // bytes at offset 192.
  for (int i = 0; i < CTradeSessionData::TICKET_SIZE; ++i) ticket += static_cast<char>('a' + i % 26);
  return ticket;
}

// The request the session packs, opened as the server reads it.
std::string Opened(const pendrel::CTLSmartBuffer& buffer) { return tradekit::OpenPacket(Text(buffer), Keys().key); }

}  // namespace

// Every row gets its own fresh kit; the reply must hold only the errorcode field, the decode-error
// result and context id 0, so nothing from the malformed packet is parsed into it.
TEST(CTradeSessionDataDecoding, EachMalformedPacketGetsItsCodeAndNothingParsed) {
  for (const ErrorRow& row : ErrorTable()) {
    SessionKit kit;
    row.setUp(kit);
    CTradeReplyData reply;
    EXPECT_EQ(Feed(kit, row.make(), reply), row.code) << row.packet;
    EXPECT_EQ(reply.GetReplyLong("errorcode"), row.code) << row.packet;
    EXPECT_EQ(reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK), CTradeReplyData::RESULT_DECODE_ERROR)
        << row.packet;
    EXPECT_EQ(reply.GetCount(), 1) << row.packet << ": only the error code";
    EXPECT_EQ(reply.GetContextId(), 0u) << row.packet;
  }
}

TEST(CTradeSessionDataDecoding, ErrorsBelowMinusHundredStillReachTheRequester) {
  SessionKit kit;
  KeyUp(kit, KeyMode::KeyPair);
  const unsigned int sequence = SendAwaited(kit, 4242);
  SealKeys wrongSigner = Keys();
  wrongSigner.serverKey = &ClientKey();
  CTradeReplyData reply;
  // The bad signature (-107) still lets the session match the awaited request, so the reply
  // carries context 4242 and type 0x44 and the session stops waiting.
  EXPECT_EQ(Feed(kit, testsupport::sealReply(Query(0x44, sequence), SealMode::Signed, wrongSigner), reply), -107);
  EXPECT_EQ(reply.GetContextId(), 4242u);
  EXPECT_EQ(reply.GetReplyType(), 0x44);
  EXPECT_FALSE(kit->_is_waiting());

  const unsigned int next = SendAwaited(kit, 77);
  CTradeReplyData shortOne;
  // Appending three bytes leaves a length that is not whole DES blocks, so the packet fails with
  // -100 before deciphering and is matched to no request.
  EXPECT_EQ(Feed(kit, Sealed(Query(0x44, next), KeyMode::KeyPair) + "abc", shortOne), -100);
  EXPECT_EQ(shortOne.GetContextId(), 0u) << "a packet that cannot be deciphered names no request";
}

// A key-info reply with the wrong password (-104) must leave the first login's keys installed, so
// a reply sealed under them still decodes to 0.
TEST(CTradeSessionDataDecoding, WrongCommPasswordKeepsThePreviousKeys) {
  SessionKit kit;
  KeyUp(kit, KeyMode::KeyPair);
  LoginKeyReply other = Login();
  other.iv = "OTHER-IV";
  EXPECT_EQ(Feed(kit, KeyInfo(other, "not the password")), -104);
  EXPECT_TRUE(kit->HasServerPublicKey());
  EXPECT_EQ(Feed(kit, Sealed(Query(0x44), KeyMode::KeyPair)), 0) << "the previous keys still open replies";
}

// The type-fifteen-only quick reply is refused with -108 yet grants privilege type 15, after which
// a type 15 request is packed with result 0 instead of being queued.
TEST(CTradeSessionDataDecoding, TypeFifteenOnlyAdmitsPasswordChangesBeforeLogin) {
  SessionKit kit;
  StartLogin(kit);
  LoginKeyReply login = Login();
  login.typeFifteenOnly = true;
  EXPECT_FALSE(kit->_is_privilege_type(15));
  EXPECT_EQ(Feed(kit, testsupport::buildQuickKeyReply(login)), -108);
  EXPECT_TRUE(kit->_is_privilege_type(15));
  CTradeRequestData request;
  request.SetValue("req_type", 15);
  CTradeRequestParam param;
  pendrel::CTLSmartBuffer buffer;
  EXPECT_EQ(kit->PacketRequest(request, param, buffer), 0) << "sent, not queued";
}

TEST(CTradeSessionDataDecoding, AccountKeyFollowsTheDerivation) {
  unsigned char key[8];
  // _create_deskey is static and takes the raw account bytes; the expected hex is fixed, so any
  // change to the derivation fails here.
  CTradeSessionData::_create_deskey(reinterpret_cast<const unsigned char*>(kAccount), key);
  EXPECT_EQ(toHex(key, 8), "B18381878183818F");
}

TEST(CTradeSessionDataDecoding, DefaultCommPasswordIsTheConfiguredOne) {
  // Pins the MD5 of the built-in default password as a fixed hex value.
  EXPECT_EQ(toHex(reinterpret_cast<const unsigned char*>(testsupport::Md5(kDefaultPassword).data()), 16),
            "4D1C61B1DF4F3C589AA06177EE125D32");
  // moduleDefault goes to the module environment as DefCommPwd, configured goes to
  // SetDefaultCommPassword only when it is not null, sessionOwn goes to LoginCommPwd, and
  // defaultMarked sets the reply's default-password mark.
  struct Case {
    const char* what;
    const char* moduleDefault;  // "DefCommPwd"
    const char* configured;     // qovan.ini's, null: never set
    const char* sessionOwn;     // "LoginCommPwd"
    bool defaultMarked;         // "D" at 290
    std::string packetPassword;
    int result;
  };
  const std::string longPassword(300, 'p');
  // With the mark set, a nonempty module default or a configured default replaces the built-in
  // one, which then no longer matches. Without the mark, only the session's own password counts:
  // just its first 256 bytes, so a 300-byte password matches its 256-byte prefix but not itself,
  // and an empty one matches an empty packet password.
  const std::vector<Case> cases = {
      {"built-in default", "", nullptr, "", true, kDefaultPassword, 1},
      {"module default first", "777", nullptr, "", true, "777", 1},
      {"module default, not the built-in", "777", nullptr, "", true, kDefaultPassword, -104},
      {"configured default", "", "135246", "", true, "135246", 1},
      {"configured default, not the built-in", "", "135246", "", true, kDefaultPassword, -104},
      {"session password without D", "777", nullptr, "own", false, "own", 1},
      {"no password without D", "", nullptr, "", false, "", 1},
      {"first 256 bytes of a long one", "", nullptr, longPassword.c_str(), false, longPassword.substr(0, 256), 1},
      {"not the whole long one", "", nullptr, longPassword.c_str(), false, longPassword, -104},
  };
  for (const Case& c : cases) {
    SessionKit kit;
    kit.ModuleEnv("DefCommPwd", c.moduleDefault);
    kit.Env("LoginCommPwd", c.sessionOwn);
    if (c.configured != nullptr) kit->SetDefaultCommPassword(c.configured);
    StartLogin(kit);
    LoginKeyReply login = Login();
    login.defaultCommPassword = c.defaultMarked;
    EXPECT_EQ(Feed(kit, KeyInfo(login, c.packetPassword)), c.result) << c.what;
    // The same packet must give the same result a second time, so a successful check uses up
    // nothing the repeat needs.
    EXPECT_EQ(Feed(kit, KeyInfo(login, c.packetPassword)), c.result) << c.what << ", again: nothing used up";
    // Only a result of 1 may leave the server's public key installed.
    EXPECT_EQ(kit->HasServerPublicKey(), c.result == 1) << c.what;
  }
}

TEST(CTradeSessionDataDecoding, LoginReplyWithAnErrorInstallsNothing) {
  // Writing one byte at offset size-1 makes the refusal exactly 330 or 2401 bytes long.
  for (const std::size_t size : {330u, 2401u}) {
    SessionKit kit;
    StartLogin(kit);
    testsupport::TradeReply refusal;
    refusal.typeWord = 16;
    refusal.errorCode = -5;
    refusal.errorMessage = "account locked";
    // The "Z" at 291 would turn compression on and 317 carries an IV, but with error code -5
    // neither may take effect.
    refusal.fields = {{size - 1, std::string(1, '\0')}, {291, "Z"}, {317, kIv}};
    CTradeReplyData reply;
    // A result of 0 rather than LOGIN_REPLIED means no trade-password request is to be sent.
    EXPECT_EQ(Feed(kit, testsupport::buildReply(refusal, kWord), reply), 0) << "no trade-password request follows";
    EXPECT_EQ(reply.GetReplyLong("errorcode"), -5);
    EXPECT_STREQ(reply.GetValue("errormsg").c_str(), "account locked");
    EXPECT_EQ(reply.GetReplyOption(CTradeReplyData::OPTION_RESULT_MASK), CTradeReplyData::RESULT_SERVER_ERROR);
    EXPECT_FALSE(kit->HasServerPublicKey());
    EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_LOGIN_SENT);

    // The next request still goes out under the empty key of a fresh link, without a word.
    pendrel::CTLSmartBuffer buffer;
    ASSERT_EQ(kit->BuildOperatorRequest(2, buffer), 0);
    // KeyMaterial{} is the empty key of a fresh link; the request must open under it, carry the
    // account at 144 and have session word 0 at 2.
    const std::string opened = tradekit::OpenPacket(Text(buffer), tradekit::KeyMaterial{});
    EXPECT_EQ(opened.substr(144, 8), kAccount);
    EXPECT_EQ(U32At(opened, 2), 0u);
    // Bit 0x20 of head byte 7 is the compression flag the "Z" field would set.
    EXPECT_EQ(static_cast<unsigned char>(Text(buffer)[7]) & 0x20, 0) << "compression stays off";
  }
}

// For each key mode, runs the three login steps: the key reply gives LOGIN_REPLIED; the 0x1000
// trade-password reply, echoing the sequence read at offset 140, gives TRADE_PASSWORD_REPLIED; and
// the 0x605 completion reply with a holder table gives 0 and leaves the session logged in.
TEST(CTradeSessionDataDecoding, LoginStepsAdvanceInEachKeyMode) {
  for (const KeyMode mode : {KeyMode::Quick, KeyMode::KeyPair}) {
    SCOPED_TRACE(mode == KeyMode::Quick ? "quick key packet" : "key-info packet");
    SessionKit kit;
    // A 3000-byte LoginSecond value is set before login; the password request must still pack with
    // result 0 and open.
    kit.Env("LoginSecond", std::string(3000, 'a').c_str());
    StartLogin(kit);
    EXPECT_EQ(Feed(kit, LoginPacket(mode, true)), CTradeSessionData::LOGIN_REPLIED);
    EXPECT_EQ(kit->HasServerPublicKey(), mode == KeyMode::KeyPair);

    pendrel::CTLSmartBuffer passwordRequest;
    ASSERT_EQ(kit->BuildOperatorRequest(1, passwordRequest), 0);
    EXPECT_EQ(U32At(Text(passwordRequest), 2), kWord) << "the session word is stored";
    EXPECT_NE(static_cast<unsigned char>(Text(passwordRequest)[7]) & 0x20, 0) << "\"Z\" turned compression on";
    const std::string opened = Opened(passwordRequest);
    ASSERT_GE(opened.size(), 299u);
    std::string unsigned_ = opened;
    // The 128-byte area at offset 8 holds the signature or digest, and zeroing it rebuilds the
    // bytes it was computed over.
    std::memset(unsigned_.data() + 8, 0, 128);
    // Key-pair sessions sign requests with the client's private key; quick sessions put the MD5 of
    // the zeroed request in the area's first 16 bytes.
    if (mode == KeyMode::KeyPair)
      EXPECT_TRUE(tradekit::SignatureHoldsMd5(opened.substr(8, 128), unsigned_,
                                              reinterpret_cast<const unsigned char*>(ClientKey().PublicRecord().data())))
          << "requests are signed with the client's private key";
    else
      EXPECT_EQ(opened.substr(8, 16), tradekit::Md5(unsigned_));

    testsupport::TradeReply passwordReply;
    passwordReply.typeWord = 0x1000;
    // The reply echoes the sequence the request carries at offset 140, which is how the session
    // matches it to the password request.
    passwordReply.sequence = U32At(opened, 140);
    passwordReply.fields = {{242, Ticket()}, {306, "HOLDER NAME"}};
    CTradeReplyData second;
    EXPECT_EQ(Feed(kit, Sealed(testsupport::buildReply(passwordReply, kWord), mode), second),
              CTradeSessionData::TRADE_PASSWORD_REPLIED);
    EXPECT_STREQ(second.GetValue("gdxm").c_str(), "HOLDER NAME");
    EXPECT_EQ(second.GetReplyType(), 0x1000);

    pendrel::CTLSmartBuffer completion;
    ASSERT_EQ(kit->BuildOperatorRequest(2, completion), 0);
    const std::string completionOpened = Opened(completion);
    EXPECT_EQ(completionOpened.substr(192, 48), Ticket()) << "the ticket rides in every later request";

    // A table with one column and one row, A00001; the completion reply must come back with that
    // one row and the table option set.
    const std::string holders = testsupport::buildHd10({{0x2000 | 2167, 0, 0x10}}, {{std::string("A00001")}});
    testsupport::TradeReply done;
    done.typeWord = 0x605;
    done.sequence = U32At(completionOpened, 140);
    done.dataPart = holders;
    done.fields = {{242, "F0001"}};
    CTradeReplyData third;
    EXPECT_EQ(Feed(kit, Sealed(testsupport::buildReply(done, kWord), mode), third), 0);
    EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_LOGGED_IN);
    EXPECT_STREQ(third.GetValue("zjzh").c_str(), "F0001");
    EXPECT_EQ(third.GetTable().GetRowCount(), 1);
    EXPECT_NE(third.GetReplyOption(CTradeReplyData::OPTION_HAS_TABLE), 0u);
  }
}

TEST(CTradeSessionDataDecoding, EveryHonestSealOfAKeyModeOpens) {
  // A 0x905 reply whose data part is the push text; each seal below must decode it back into
  // l_data.
  const std::string reply = testsupport::buildReply(0x905, 0, 0, "", 'x', "cmd=gp_push_chengjiao\n");
  struct Case {
    KeyMode mode;
    SealMode seal;
    bool withDigest;
  };
  // The seals each key mode must accept, including Outer with no digest for quick sessions and the
  // unsealed Clear form for both modes.
  const std::vector<Case> cases = {
      {KeyMode::Quick, SealMode::Outer, true},          {KeyMode::Quick, SealMode::Outer, false},
      {KeyMode::Quick, SealMode::OuterCompressed, true}, {KeyMode::Quick, SealMode::OuterClear, true},
      {KeyMode::Quick, SealMode::Clear, true},          {KeyMode::KeyPair, SealMode::Signed, true},
      {KeyMode::KeyPair, SealMode::Outer, true},        {KeyMode::KeyPair, SealMode::Clear, true},
  };
  for (const Case& c : cases) {
    SessionKit kit;
    KeyUp(kit, c.mode);
    kit->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
    SealKeys keys = Keys();
    keys.withDigest = c.withDigest;
    CTradeReplyData decoded;
    EXPECT_EQ(Feed(kit, testsupport::sealReply(reply, c.seal, keys), decoded), 0) << static_cast<int>(c.seal);
    EXPECT_STREQ(decoded.GetValue("l_data").c_str(), "cmd=gp_push_chengjiao\n") << static_cast<int>(c.seal);
  }

  SessionKit kit;
  KeyUp(kit, KeyMode::KeyPair);
  std::string unsignedReply = reply;
  // The type word is little-endian at offsets 6 and 7, so setting 0x20 in byte 7 sets its 0x2000
  // flag, which switches off the signature check of a Signed reply.
  unsignedReply[7] = static_cast<char>(unsignedReply[7] | 0x20);
  SealKeys unsignedKeys = Keys();
  CTradeReplyData decoded;
  EXPECT_EQ(Feed(kit, testsupport::sealReply(unsignedReply, SealMode::Signed, unsignedKeys), decoded), 0)
      << "flag 0x2000 switches the signature check off";
  EXPECT_EQ(decoded.GetReplyType(), 0x905);
}

TEST(CTradeSessionDataDecoding, ServerTypeOptionsTakeTheIvFromTheLoginReply) {
  // With server type 0x10003 and this broker, the session has nonzero options: a quick key reply
  // is too short (-100), the IV comes from offset 146 of a type 16 reply that ends at 2400, and an
  // enciphered reply must come in the outer form.
  SessionKit kit(0x10003, "BrokerWithOptions");
  ASSERT_NE(kit->GetOptions(), 0u);
  StartLogin(kit);
  EXPECT_EQ(Feed(kit, testsupport::buildQuickKeyReply(Login())), -100) << "no key packet of this server is that short";
  testsupport::TradeReply login;
  login.typeWord = 16;
  login.fields = {{146, kIv}, {2400, std::string(1, '\0')}};
  EXPECT_EQ(Feed(kit, testsupport::buildReply(login, kWord)), CTradeSessionData::LOGIN_REPLIED);
  EXPECT_EQ(Feed(kit, testsupport::sealReply(Query(0x44), SealMode::Outer, Keys())), 0);
  EXPECT_EQ(Feed(kit, Query(0x44)), -100) << "an enciphered reply must come in the outer form";
  EXPECT_EQ(Feed(kit, testsupport::sealReply(Query(0x44), SealMode::Clear, Keys())), 0);
}

// Checks that packing requests while login replies keep replacing the keys never produces a
// request that mixes the two logins' keys.
TEST(CTradeSessionDataDecoding, RequestsNeverMixTheKeysOfTwoLoginReplies) {
  SessionKit kit;
  StartLogin(kit);
  LoginKeyReply pair = Login();
  pair.iv = "PAIR-IV1";
  LoginKeyReply quick = Login();
  quick.iv = "QUICKIV2";
  const std::string packets[2] = {KeyInfo(pair), testsupport::buildQuickKeyReply(quick)};
  ASSERT_EQ(Feed(kit, packets[0]), CTradeSessionData::LOGIN_REPLIED);
  const std::string clientPublic = ClientKey().PublicRecord();
  // Over the request without its padding (requests end in a line feed), the area zero.
  const auto withAreaZero = [](std::string request) {
    std::memset(request.data() + 8, 0, 128);
    return request.substr(0, request.find_last_not_of('\0') + 1);
  };

  std::atomic<bool> done{false};
  // The server thread feeds the quick and key-pair login replies alternately, 200 in all, while
  // the main thread keeps packing requests.
  std::thread server([&] {
    for (int i = 1; i <= 200; ++i) Feed(kit, packets[i % 2]);
    done = true;
  });
  int checked = 0;
  // checked == 0 forces at least one request to be checked even if the thread finishes first.
  while (!done.load() || checked == 0) {
    pendrel::CTLSmartBuffer buffer;
    ASSERT_EQ(kit->BuildOperatorRequest(2, buffer), 0);
    const std::string underPair = tradekit::OpenPacket(Text(buffer), testsupport::AccountKeyMaterial(kAccount, pair.iv));
    const std::string underQuick =
        tradekit::OpenPacket(Text(buffer), testsupport::AccountKeyMaterial(kAccount, quick.iv));
    const bool signedUnderPair = tradekit::SignatureHoldsMd5(
        underPair.substr(8, 128), withAreaZero(underPair), reinterpret_cast<const unsigned char*>(clientPublic.data()));
    const bool digestedUnderQuick = underQuick.substr(8, 16) == tradekit::Md5(withAreaZero(underQuick));
    // Each request must belong to exactly one login: either signed under the pair IV's key or
    // digested under the quick IV's key, never both and never neither.
    EXPECT_NE(signedUnderPair, digestedUnderQuick) << "request " << checked;
    ++checked;
  }
  server.join();
}
