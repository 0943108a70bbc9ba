/*
 * Checks how the trade session packs requests into packets and how it matches replies back to the
 * requests they answer. Each test sends requests through Send, opens the packet with the session
 * key, and reads the clear request at fixed offsets: the signature area at 8, a stamp at 136, the
 * sequence at 140, the account at 144, the password at 160 and the ticket at 192. Resolve stands
 * in for a reply arriving for a sequence, and Pop takes out the next queued request once a reply
 * has freed the session. The tests cover padding, compression, signing, the gate before login, the
 * priority queue, context expiry, forgetting requests, and packing while other threads send or
 * replace keys.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TradeSessionTestKit.h"
#include "support/ManualTickClock.h"
#include "trade_client/CTradeContextIds.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequestData.h"
#include "trade_client/CTradeRequestParam.h"
#include "trade_client/tlkeyrecord.h"
#include "trade_client/tlpacketcrypt.h"
#include "util/CTLSmartBuffer.h"

using tradekit::OpenPacket;
using tradekit::SessionKit;
using tradekit::Text;
using tradekit::U16At;
using tradekit::U32At;

namespace {

// Option that sends a request with a context. As the tests below show, such a request passes an
// awaited reply and its reply is found through the session's context map.
constexpr unsigned int kContext = CTradeSessionData::REQUEST_OPTION_CONTEXT;
// Query type used throughout, and also the default type word Resolve gives a reply head.
constexpr unsigned short kQueryType = 0x44;

// Result code of PacketRequest and the bytes it wrote. The packet is empty when the request was
// queued instead of sent.
struct Sent {
  int result;
  std::string packet;
};

// Options carries either kContext or a plain priority number (0, 5, 9 or 15 in these tests). The
// context id is what Resolve later reports for the reply.
Sent Send(SessionKit& kit, unsigned short type, unsigned int options, unsigned int contextId,
          const std::vector<std::pair<std::string, std::string>>& fields = {}) {
  CTradeRequestData request;
  request.SetValue("req_type", type);
  for (const auto& [key, value] : fields) request.SetValue(key.c_str(), value.c_str());
  CTradeRequestParam param;
  param.m_dwContextID = contextId;
  param.m_dwOptions = options;
  pendrel::CTLSmartBuffer buffer;
  const int result = kit->PacketRequest(request, param, buffer);
  return {result, Text(buffer)};
}

// The request without the zero bytes that pad it to whole DES blocks (requests end in a line feed).
std::string Unpadded(const std::string& opened) { return opened.substr(0, opened.find_last_not_of('\0') + 1); }

// Zeroes the 128 bytes from offset 8 that hold the MD5 digest or the RSA signature, so the digest
// or signature can be computed again over the request as it was before it was signed.
std::string WithSignatureAreaZero(std::string request) {
  std::memset(request.data() + 8, 0, 128);
  return request;
}

// The value of a key=value line of the opened request.
std::string Field(const std::string& opened, const std::string& key) {
  // A line feed is searched for before the key, so a key matches only at the start of a line and
  // never as the tail of a longer key.
  const std::size_t at = opened.find("\n" + key + "=");
  // A missing key gives the same empty string as an empty value.
  if (at == std::string::npos) return std::string();
  // Skips the line feed, the key and the equals sign. For "fill" found at position p, the value
  // starts at p + 6.
  const std::size_t from = at + key.size() + 2;
  // When no line feed follows, find returns npos and substr takes the rest of the text.
  return opened.substr(from, opened.find('\n', from) - from);
}

// Values the session writes into a reply when it matches the reply to a request. A contextId of 0
// means no request was found.
struct Routed {
  unsigned int contextId;
  unsigned int sequence;
  unsigned short requestType;
  unsigned short replyType;
};

// What the session makes of a reply answering the sequence.
Routed Resolve(SessionKit& kit, unsigned int sequence, unsigned int typeWord = kQueryType) {
  // Only a reply head carrying the type word and the sequence is built, and it goes straight to
  // the context lookup.
  const std::string head = tradekit::ReplyHead(typeWord, sequence);
  CTradeReplyData reply;
  kit->_check_request_context(head.data(), static_cast<int>(head.size()), reply);
  return {reply.GetContextId(), reply.GetSequence(), reply.GetRequestType(), reply.GetReplyType()};
}

// Returns an empty string when BuildQueueRequest fails. The tests read that as "nothing may
// leave": either the queue is empty or a reply is still awaited.
std::string Pop(SessionKit& kit) {
  pendrel::CTLSmartBuffer buffer;
  return kit->BuildQueueRequest(buffer) == 0 ? Text(buffer) : std::string();
}

// The context ids of the queued requests as they leave, each once the one before is answered.
std::vector<unsigned int> DrainQueue(SessionKit& kit) {
  std::vector<unsigned int> contexts;
  // Each popped request is opened, its sequence is read at offset 140 and answered, which lets the
  // next one out. The loop ends at the first empty Pop.
  for (std::string popped = Pop(kit); !popped.empty(); popped = Pop(kit))
    contexts.push_back(Resolve(kit, U32At(OpenPacket(popped, kit.Key()), 140)).contextId);
  return contexts;
}

}  // namespace

TEST(CTradeSessionDataPacking, APlainRequestIsPaddedAndEncipheredFromByteEight) {
  SessionKit kit;
  kit.LogIn();
  kit->SetSessionWord(0x04030201);
  // Every request carries the common block, so none is as short as 307 bytes; the filler makes
  // one of 8k + 3 bytes, which gains 5 zero bytes as 307 does.
  const std::string probe = Unpadded(OpenPacket(Send(kit, kQueryType, kContext, 1, {{"fill", ""}}).packet, kit.Key()));
  // Rounds up so the request is 8k + 3 bytes long. For a probe of 310 bytes: 310 % 8 = 6, (11 - 6)
  // % 8 = 5, so length is 315 = 8 × 39 + 3.
  const std::size_t length = probe.size() + (8 + 3 - probe.size() % 8) % 8;
  const Sent sent = Send(kit, kQueryType, kContext, 2, {{"fill", std::string(length - probe.size(), 'f')}});
  ASSERT_EQ(sent.result, 0);
  // Padding 8k + 3 bytes up to the next whole block adds 5 bytes, so the packet is exactly length
  // + 5 bytes long.
  ASSERT_EQ(sent.packet.size(), length + 5);
  // These eight bytes travel in clear. Bytes 2 to 5 are the session word set above, in
  // little-endian order, and byte 6 is the request type.
  EXPECT_EQ(sent.packet.substr(0, 8), std::string("\xFD\xFF\x01\x02\x03\x04\x44\x00", 8));
  const std::string opened = OpenPacket(sent.packet, kit.Key());
  EXPECT_EQ(opened.substr(length), std::string(5, '\0'));
  const std::string request = opened.substr(0, length);
  // Without a private key, the signature area starts with the MD5 of the whole request, taken with
  // that area zeroed.
  EXPECT_EQ(request.substr(8, 16), tradekit::Md5(WithSignatureAreaZero(request)));
  // The account LogIn uses, padded with zeros to 16 bytes.
  EXPECT_EQ(request.substr(144, 16), std::string("A123") + std::string(12, '\0'));
  // Bytes 299 to 305 hold a fixed line of the common block. Later tests read it to tell that a
  // packet was opened under the right key.
  EXPECT_EQ(request.substr(299, 7), "ND=1.0\n");
  EXPECT_EQ(U32At(request, 2), 0x04030201u);
  // Sequence 2, because the probe sent before it took sequence 1.
  EXPECT_EQ(U32At(request, 140), 2u);
  // The stamp is checked only for the shape of a decimal ddhhmmss: day 1 to 31, hour below 24,
  // minute below 60, second below 61.
  const unsigned int stamp = U32At(request, 136);
  EXPECT_TRUE(stamp / 1000000 >= 1 && stamp / 1000000 <= 31 && stamp / 10000 % 100 < 24 && stamp / 100 % 100 < 60 &&
              stamp % 100 < 61)
      << stamp;
}

TEST(CTradeSessionDataPacking, CompressionIsUsedOnlyWhenAskedForAndWorthIt) {
  struct Case {
    const char* name;
    bool compress;
    std::size_t fill;
    bool zipped;
  };
  // Two thousand repeated bytes compress well. Seventy thousand bytes exceed the 65535 that the
  // 16-bit length words at 12 and 14 can hold, so that request stays unzipped even when
  // compression was asked for.
  for (const Case& c : std::vector<Case>{{"asked, compressible", true, 2000, true},
                                         {"not asked", false, 2000, false},
                                         {"over 65535 bytes", true, 70000, false}}) {
    SessionKit kit;
    kit.LogIn();
    kit->SetCompression(c.compress);
    const Sent sent = Send(kit, kQueryType, kContext, 1, {{"fill", std::string(c.fill, 'z')}});
    ASSERT_EQ(sent.result, 0) << c.name;
    const std::string& packet = sent.packet;
    // Bit 0x20 of byte 7, the high byte of the type word, marks a zipped packet.
    EXPECT_EQ((packet[7] & 0x20) != 0, c.zipped) << c.name;
    const std::string opened = OpenPacket(packet, kit.Key());
    const std::string request = c.zipped ? opened : Unpadded(opened);
    EXPECT_EQ(Field(request, "fill").size(), c.fill) << c.name;
    EXPECT_EQ(request.substr(8, 16), tradekit::Md5(WithSignatureAreaZero(request))) << c.name;
    if (!c.zipped) {
      // Unzipped packets are padded to whole 8-byte blocks.
      EXPECT_EQ(packet.size() % 8, 0u) << c.name;
      continue;
    }
    EXPECT_EQ(packet.substr(8, 4), std::string("\x00\x00\x10\x00", 4));
    // The word at 14 holds the unzipped request length and the word at 12 the compressed length.
    // Compressing must save more than the 16 header bytes it adds.
    EXPECT_EQ(U16At(packet, 14), request.size());
    EXPECT_LT(U16At(packet, 12) + 16u, request.size());
    // Only the bytes after the 16-byte zip header are padded to whole blocks.
    EXPECT_EQ((packet.size() - 16) % 8, 0u);
    EXPECT_EQ(U16At(packet, 6), 0x2000u | kQueryType);
  }
}

TEST(CTradeSessionDataPacking, ZippingKeepsTheBufferWhenItDoesNotPay) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    std::string bytes;
    bool zipped;
  };
  // A fixed seed keeps the noise the same on every run, and noise does not shrink when compressed.
  std::string noise(400, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  // Input that does not shrink stays as it is, and so do 16 bytes or fewer. 65535 zero bytes are
  // zipped, but 65536 are not.
  const std::vector<Case> cases = {
      {"random bytes", noise, false},
      {"16 bytes or less", std::string(16, 'a'), false},
      {"65536 zeros", std::string(65536, '\0'), false},
      {"65535 zeros", std::string(65535, '\0'), true},
  };
  for (const Case& c : cases) {
    pendrel::CTLSmartBuffer buffer;
    buffer.AppendData(c.bytes.data(), static_cast<int>(c.bytes.size()), 0);
    // The return value tells whether the buffer was replaced. When it was not, the buffer must
    // still hold the original bytes.
    EXPECT_EQ(CTradeSessionData::_zip_request_packet(buffer), c.zipped) << c.name;
    // A zipped buffer is inflated from byte 16, past its header, with 65535 as the output limit.
    const std::string expected = c.zipped ? tradekit::Inflate(Text(buffer).substr(16), 65535) : Text(buffer);
    EXPECT_EQ(expected, c.bytes) << c.name;
  }
}

TEST(CTradeSessionDataPacking, WithAPrivateKeyTheRequestIsSignedWithIt) {
  std::vector<unsigned char> publicRecord(TL_PUBLIC_RECORD_LENGTH);
  std::vector<unsigned char> privateRecord(TL_PRIVATE_RECORD_LENGTH);
  // A 1024-bit key gives a 128-byte signature, exactly the size of the area WithSignatureAreaZero
  // clears.
  ASSERT_EQ(TL_GenerateRsaKeyPair(publicRecord.data(), privateRecord.data(), 1024), 1);
  SessionKit kit;
  kit.LogIn();
  kit->SetPrivateKeyRecord(privateRecord.data(), static_cast<int>(privateRecord.size()));
  const std::string request = Unpadded(OpenPacket(Send(kit, kQueryType, kContext, 1).packet, kit.Key()));
  // The 128 bytes at offset 8 must be a signature, checked with the public record, over the MD5 of
  // the request with that area zeroed.
  EXPECT_TRUE(tradekit::SignatureHoldsMd5(request.substr(8, 128), WithSignatureAreaZero(request), publicRecord.data()));

  // A private record one byte short is not taken as a key, so the next request falls back to the
  // plain MD5 digest.
  kit->SetPrivateKeyRecord(privateRecord.data(), TL_PRIVATE_RECORD_LENGTH - 1);
  const std::string digested = Unpadded(OpenPacket(Send(kit, kQueryType, kContext, 2).packet, kit.Key()));
  EXPECT_EQ(digested.substr(8, 16), tradekit::Md5(WithSignatureAreaZero(digested))) << "a short record is no key";
}

TEST(CTradeSessionDataPacking, ThePasswordFieldTakesTheSessionsPasswordOrIsEmptied) {
  struct Case {
    std::string password;
    std::string field;
  };
  // An empty field takes the password given at LogIn. Four 0xFF bytes clear the field to zeros.
  // Any other value is written as given, padded with zeros to 16 bytes.
  const std::vector<Case> cases = {
      {"", std::string("tp") + std::string(14, '\0')},
      {"\xFF\xFF\xFF\xFF", std::string(16, '\0')},
      {"mine", std::string("mine") + std::string(12, '\0')},
  };
  for (const Case& c : cases) {
    SessionKit kit;
    kit.LogIn("A123", "tp");
    const Sent sent = Send(kit, kQueryType, kContext, 1, {{"password", c.password}});
    EXPECT_EQ(OpenPacket(sent.packet, kit.Key()).substr(160, 16), c.field) << c.password;
  }
}

TEST(CTradeSessionDataPacking, AHeldTicketGoesIntoEveryHeader) {
  SessionKit kit;
  kit.LogIn();
  unsigned char ticket[CTradeSessionData::TICKET_SIZE];
  // Each byte differs from its neighbours, so a shifted or partly copied ticket would not compare
  // equal.
  for (int i = 0; i < CTradeSessionData::TICKET_SIZE; ++i) ticket[i] = static_cast<unsigned char>(0x30 + i);
  kit->SetServerTicket(ticket);
  const std::string opened = OpenPacket(Send(kit, kQueryType, kContext, 1).packet, kit.Key());
  // The ticket fills 48 bytes from offset 192 of the opened request.
  EXPECT_EQ(opened.substr(192, 48), std::string(reinterpret_cast<char*>(ticket), sizeof ticket));
}

TEST(CTradeSessionDataPacking, BeforeTheLoginOnlyAdmittedTypesPass) {
  SessionKit kit;
  kit.Env("Account", "A123");
  pendrel::CTLSmartBuffer preamble;
  // Connecting without LogIn leaves the session connected but not logged in. The preamble
  // OnConnect writes is not examined.
  kit->OnConnect(0, preamble);
  // Admitting type 15 lets it be packed at once even though no login has happened.
  kit->_add_privilege_type(15);
  const Sent admitted = Send(kit, 15, 0, 1);
  EXPECT_EQ(admitted.result, 0);
  EXPECT_EQ(U16At(admitted.packet, 6), 15u);
  const Sent held = Send(kit, kQueryType, kContext, 2);
  // A type that was not admitted is held in the queue, and nothing is written.
  EXPECT_EQ(held.result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(held.packet, "");

  // A login request from the application rebuilds the login in clear.
  const Sent login = Send(kit, 16, 0, 3);
  ASSERT_EQ(login.result, 0);
  EXPECT_EQ(login.packet.substr(6, 2), std::string("\x10\x00", 2));
  // Sequence and account are read from the raw packet because this login goes in clear. It carries
  // sequence 1 and the account given through Env.
  EXPECT_EQ(U32At(login.packet, 140), 1u);
  EXPECT_EQ(login.packet.substr(144, 4), "A123");
  EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_LOGIN_SENT);
}

TEST(CTradeSessionDataPacking, PrivilegeSlotsKeepFourTypesAndReplaceTheFirst) {
  SessionKit kit;
  // Adding 11 a second time takes no new slot, so 11, 12, 13 and 14 fill the four slots.
  for (unsigned short type : {11, 12, 11, 13, 14}) kit->_add_privilege_type(type);
  for (unsigned short type : {11, 12, 13, 14}) EXPECT_TRUE(kit->_is_privilege_type(type)) << type;
  // A fifth type replaces the first slot, which drops 11.
  kit->_add_privilege_type(15);
  EXPECT_TRUE(kit->_is_privilege_type(15));
  EXPECT_FALSE(kit->_is_privilege_type(11));
  EXPECT_FALSE(kit->_is_privilege_type(0));
}

TEST(CTradeSessionDataPacking, PriorityFifteenIsNeverQueued) {
  SessionKit kit;
  kit.Env("Account", "A123");
  pendrel::CTLSmartBuffer preamble;
  kit->OnConnect(0, preamble);
  // Priority 15 is refused rather than queued whenever the request would have to wait, here
  // because no login has happened.
  EXPECT_EQ(Send(kit, kQueryType, 15, 1).result, CTradeSessionData::PACKET_QUEUE_REFUSED) << "before the login";
  kit.LogIn();
  ASSERT_EQ(Send(kit, kQueryType, 0, 2).result, 0);
  // Once a priority-0 request has been sent, its reply is awaited, so priority 15 is refused
  // again.
  EXPECT_EQ(Send(kit, kQueryType, 15, 3).result, CTradeSessionData::PACKET_QUEUE_REFUSED) << "awaiting a reply";
  // Answering sequence 1, the priority-0 request, frees the session. The empty Pop that follows
  // shows that neither refused request was queued.
  Resolve(kit, 1);
  EXPECT_EQ(Pop(kit), "") << "nothing was queued";
}

TEST(CTradeSessionDataPacking, QueuedRequestsLeaveOneAReplyHighestPriorityFirst) {
  SessionKit kit;
  kit.LogIn();
  const Sent first = Send(kit, kQueryType, 0, 100, {{"name", "first"}});
  ASSERT_EQ(first.result, 0);
  // A priority-0 request without a context leaves at once and is then awaited.
  EXPECT_TRUE(kit->_is_waiting());
  // Here the options 5 and 9 are priorities. Each of these requests is queued while the first one
  // is unanswered.
  EXPECT_EQ(Send(kit, kQueryType, 5, 101, {{"name", "a"}}).result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(Send(kit, kQueryType, 9, 102, {{"name", "b"}}).result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(Send(kit, kQueryType, 5, 103, {{"name", "c"}}).result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(Pop(kit), "") << "a reply is awaited";

  // Answering the first request ends the wait. After that, each Pop yields one request, and a
  // second Pop before that request's reply yields nothing.
  EXPECT_EQ(Resolve(kit, U32At(OpenPacket(first.packet, kit.Key()), 140)).contextId, 100u);
  std::vector<std::string> names;
  std::vector<unsigned int> contexts;
  for (int i = 0; i < 3; ++i) {
    const std::string opened = OpenPacket(Pop(kit), kit.Key());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(Pop(kit), "") << "one per reply";
    names.push_back(Field(opened, "name"));
    contexts.push_back(Resolve(kit, U32At(opened, 140)).contextId);
  }
  // Priority 9 leaves first, and the two requests of priority 5 keep the order in which they were
  // sent.
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(contexts, (std::vector<unsigned int>{102, 101, 103}));
}

// A reply has cleared the awaited request and the queue's next has not gone yet: a request sent
// in that moment waits behind it, unless it never waits or goes with a context.
TEST(CTradeSessionDataPacking, ARequestSentBetweenAReplyAndTheQueuesNextSendWaitsBehindIt) {
  SessionKit kit;
  kit.LogIn();
  const Sent first = Send(kit, kQueryType, 0, 100);
  ASSERT_EQ(Send(kit, kQueryType, 0, 101).result, CTradeSessionData::PACKET_QUEUED);
  Resolve(kit, U32At(OpenPacket(first.packet, kit.Key()), 140));
  // Request 101 is still queued, yet the session no longer waits.
  ASSERT_FALSE(kit->_is_waiting());

  // Even though nothing is awaited, a priority-0 request goes behind 101 instead of overtaking it.
  EXPECT_EQ(Send(kit, kQueryType, 0, 102).result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(Send(kit, 0x45, kContext, 103).result, 0) << "a request with a context passes";
  const Sent neverWaits = Send(kit, kQueryType, 15, 104);
  ASSERT_EQ(neverWaits.result, 0) << "priority fifteen never waits";
  // The priority-15 request is now awaited, so it is answered before the queue is drained.
  Resolve(kit, U32At(OpenPacket(neverWaits.packet, kit.Key()), 140));
  EXPECT_EQ(DrainQueue(kit), (std::vector<unsigned int>{101, 102}));
}

// The application's verdict on an order in doubt rests on this: a request it sent (no context,
// priority 0) after another was taken goes on the wire only once the broker has answered that
// one, so a listing taken before an order was answered before the broker read the order.
TEST(CTradeSessionDataPacking, AnOrdinaryRequestLeavesOnlyOnceEveryOneTakenBeforeItIsAnswered) {
  SessionKit kit;
  kit.LogIn();
  const Sent listing = Send(kit, kQueryType, 0, 200, {{"name", "listing"}});
  ASSERT_EQ(listing.result, 0);
  // Both later requests queue behind the unanswered listing, in the order they were taken.
  ASSERT_EQ(Send(kit, kQueryType, 0, 201, {{"name", "order"}}).result, CTradeSessionData::PACKET_QUEUED);
  ASSERT_EQ(Send(kit, kQueryType, 0, 202, {{"name", "later listing"}}).result, CTradeSessionData::PACKET_QUEUED);
  EXPECT_EQ(Pop(kit), "") << "the listing is not answered yet";

  Resolve(kit, U32At(OpenPacket(listing.packet, kit.Key()), 140));
  const std::string order = OpenPacket(Pop(kit), kit.Key());
  EXPECT_EQ(Field(order, "name"), "order");
  EXPECT_EQ(Pop(kit), "") << "the order is not answered yet";
  EXPECT_EQ(Resolve(kit, U32At(order, 140)).contextId, 201u);
  EXPECT_EQ(Field(OpenPacket(Pop(kit), kit.Key()), "name"), "later listing");
}

TEST(CTradeSessionDataPacking, ContextRequestsPassAnAwaitedReplyAndFindTheirRepliesByMap) {
  SessionKit kit;
  kit.LogIn();
  const Sent awaited = Send(kit, kQueryType, 0, 7);
  // Sent while request 7 is awaited, which the context option allows.
  const Sent passing = Send(kit, 0x45, kContext, 8);
  ASSERT_EQ(passing.result, 0);
  const unsigned int awaitedSequence = U32At(OpenPacket(awaited.packet, kit.Key()), 140);
  const unsigned int passingSequence = U32At(OpenPacket(passing.packet, kit.Key()), 140);

  // This reply is found by its sequence in the context map and leaves the wait for request 7
  // untouched.
  const Routed mapped = Resolve(kit, passingSequence, 0x45);
  EXPECT_EQ(mapped.contextId, 8u);
  EXPECT_EQ(mapped.sequence, passingSequence);
  EXPECT_EQ(mapped.requestType, 0x45u);
  EXPECT_TRUE(kit->_is_waiting());
  // The same sequence finds nothing a second time, because a mapped context is removed once it has
  // been used.
  EXPECT_EQ(Resolve(kit, passingSequence).contextId, 0u) << "a context is used once";

  // Sequence 0 matches no request, but the reply type is still worked out. 0x3605 comes out as
  // 0x605, while 0x1000, whose low bits are all zero, keeps its bit.
  const Routed none = Resolve(kit, 0, 0x1000);
  EXPECT_EQ(none.contextId, 0u);
  EXPECT_EQ(none.replyType, 0x1000u) << "bit 0x1000 when the low bits are 0";
  EXPECT_EQ(Resolve(kit, 0, 0x3605).replyType, 0x605u);

  // The awaited request is also found by its sequence, and finding it ends the wait.
  EXPECT_EQ(Resolve(kit, awaitedSequence).contextId, 7u);
  EXPECT_FALSE(kit->_is_waiting());
}

TEST(CTradeSessionDataPacking, UnansweredContextsExpireAfterTenMinutes) {
  // Time is moved with Advance instead of by waiting.
  testsupport::ManualTickClock clock;
  SessionKit kit;
  kit.LogIn();
  const auto sequenceOf = [&](const Sent& sent) { return U32At(OpenPacket(sent.packet, kit.Key()), 140); };
  const unsigned int late = sequenceOf(Send(kit, kQueryType, kContext, 1));
  // When context 2 is added, context 1 is exactly CONTEXT_LIFETIME_MS old, and that age does not
  // expire it.
  clock.Advance(CTradeSessionData::CONTEXT_LIFETIME_MS);
  const unsigned int onTime = sequenceOf(Send(kit, kQueryType, kContext, 2));
  EXPECT_EQ(Resolve(kit, late).contextId, 1u) << "ten minutes exactly still count";

  const unsigned int dropped = sequenceOf(Send(kit, kQueryType, kContext, 3));
  // Context 3 is one millisecond past its lifetime when context 4 is added. Adding 4 drops it, so
  // its reply finds no context.
  clock.Advance(CTradeSessionData::CONTEXT_LIFETIME_MS + 1);
  const unsigned int fresh = sequenceOf(Send(kit, kQueryType, kContext, 4));
  EXPECT_EQ(Resolve(kit, dropped).contextId, 0u) << "dropped when a context was added";
  EXPECT_EQ(Resolve(kit, fresh).contextId, 4u);
  // Context 2 was added one lifetime plus one millisecond before context 4, so adding 4 dropped it
  // too.
  EXPECT_EQ(Resolve(kit, onTime).contextId, 0u);

  const unsigned int resolvedLate = sequenceOf(Send(kit, kQueryType, kContext, 5));
  // No context is added after this Advance. Expiry also runs when a reply is resolved, before the
  // lookup, so context 5 is gone when its own reply arrives.
  clock.Advance(CTradeSessionData::CONTEXT_LIFETIME_MS + 1);
  EXPECT_EQ(Resolve(kit, resolvedLate).contextId, 0u) << "dropped when a reply was resolved";
}

TEST(CTradeSessionDataPacking, ANewLinkForgetsQueueContextsKeysAndTicket) {
  SessionKit kit;
  kit.Env("Account", "A123");
  kit.LogIn();
  unsigned char ticket[CTradeSessionData::TICKET_SIZE];
  std::memset(ticket, 'T', sizeof ticket);
  kit->SetServerTicket(ticket);
  kit->SetSessionWord(99);
  const unsigned int awaited = U32At(OpenPacket(Send(kit, kQueryType, 0, 1).packet, kit.Key()), 140);
  const unsigned int mapped = U32At(OpenPacket(Send(kit, kQueryType, kContext, 2).packet, kit.Key()), 140);
  ASSERT_EQ(Send(kit, kQueryType, 0, 3).result, CTradeSessionData::PACKET_QUEUED);

  pendrel::CTLSmartBuffer preamble;
  // A second OnConnect on a logged-in session starts a new link.
  ASSERT_EQ(kit->OnConnect(0, preamble), 0);
  EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_CONNECTED);
  EXPECT_FALSE(kit->_is_waiting());
  // Neither the awaited sequence nor the mapped one finds its request after the new link.
  EXPECT_EQ(Resolve(kit, awaited).contextId, 0u);
  EXPECT_EQ(Resolve(kit, mapped).contextId, 0u);
  // The state is set by hand so that Pop is not held back by the login gate. Pop still finds the
  // queued request gone.
  kit->SetLoginState(CTradeSessionData::STATE_LOGGED_IN);
  EXPECT_EQ(Pop(kit), "") << "the queue is empty";

  const tradekit::KeyMaterial zeroKey{};
  const Sent after = Send(kit, kQueryType, kContext, 4);
  const std::string opened = OpenPacket(after.packet, zeroKey);
  // The session word, the sequence counter, the account, the trade password and the ticket all
  // start again after the new link.
  EXPECT_EQ(U32At(after.packet, 2), 0u) << "session word";
  EXPECT_EQ(U32At(opened, 140), 1u) << "sequence";
  EXPECT_EQ(opened.substr(144, 16), std::string(16, '\0')) << "account";
  EXPECT_EQ(opened.substr(160, 16), std::string(16, '\0')) << "trade password";
  EXPECT_EQ(opened.substr(192, 48), std::string(48, '\0')) << "ticket";
  EXPECT_EQ(opened.substr(299, 7), "ND=1.0\n") << "enciphered under the zero key";
}

// Awaited 1, sent with a context 2, queued 4 (priority 9), then 3 and 5 (priority 5).
TEST(CTradeSessionDataPacking, ForgottenRequestsAreNeverSentAndTheirRepliesFindNoContext) {
  struct Case {
    const char* listed;  // null: every request
    std::vector<unsigned int> unsent;
    bool awaitedForgotten;
    unsigned int awaitedRoutedTo;
    unsigned int mappedRoutedTo;
    std::vector<unsigned int> sentAfter;
  };
  // An empty list, and a list naming only an unknown id, forget nothing. Listing 1 forgets the
  // awaited request and listing 2 the mapped one. Listed queued ids are reported in queue order,
  // and the remaining ones still leave by priority.
  const std::vector<Case> cases = {
      {nullptr, {4, 3, 5}, true, 0, 0, {}},
      {"", {}, false, 1, 2, {4, 3, 5}},
      {"77", {}, false, 1, 2, {4, 3, 5}},
      {"3,1", {3}, true, 0, 2, {4, 5}},
      {"4,2,5", {4, 5}, false, 1, 0, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed != nullptr ? c.listed : "every");
    SessionKit kit;
    kit.LogIn();
    const unsigned int awaited = U32At(OpenPacket(Send(kit, kQueryType, 0, 1).packet, kit.Key()), 140);
    const unsigned int mapped = U32At(OpenPacket(Send(kit, kQueryType, kContext, 2).packet, kit.Key()), 140);
    // Context 4 has priority 9, so the queue order is 4, 3, 5.
    for (const auto& [priority, context] : {std::pair{5u, 3u}, {9u, 4u}, {5u, 5u}})
      ASSERT_EQ(Send(kit, kQueryType, priority, context).result, CTradeSessionData::PACKET_QUEUED);

    const CTradeSessionData::Forgotten forgotten =
        kit->ForgetRequests(c.listed != nullptr ? *CTradeContextIds::Parse(c.listed) : CTradeContextIds::Every());
    EXPECT_EQ(forgotten.unsent, c.unsent) << "the queued ones, in queue order";
    EXPECT_EQ(forgotten.awaited, c.awaitedForgotten);
    EXPECT_EQ(kit->_is_waiting(), !c.awaitedForgotten);
    EXPECT_EQ(Resolve(kit, mapped).contextId, c.mappedRoutedTo);
    EXPECT_EQ(Resolve(kit, awaited).contextId, c.awaitedRoutedTo);
    EXPECT_EQ(DrainQueue(kit), c.sentAfter);
    EXPECT_EQ(kit->GetLoginState(), CTradeSessionData::STATE_LOGGED_IN) << "the link itself is left as it is";
  }
}

TEST(CTradeSessionDataPacking, ARequestThatNeverLeftIsNoLongerAwaited) {
  SessionKit kit;
  kit.LogIn();
  // Tried once as a request that is awaited and once as a request with a context.
  for (const unsigned int options : {0u, kContext}) {
    CTradeRequestData request;
    request.SetValue("req_type", kQueryType);
    CTradeRequestParam param;
    param.m_dwContextID = 9;
    param.m_dwOptions = options;
    pendrel::CTLSmartBuffer buffer;
    ASSERT_EQ(kit->PacketRequest(request, param, buffer), 0);
    const unsigned int sequence = U32At(OpenPacket(Text(buffer), kit.Key()), 140);
    // Tells the session that the packed request never went out. The wait or the mapped context
    // that PacketRequest set up for it must go.
    kit->ForgetUnsentRequest(param);
    EXPECT_FALSE(kit->_is_waiting()) << options;
    EXPECT_EQ(Resolve(kit, sequence).contextId, 0u) << options;
    EXPECT_EQ(Send(kit, kQueryType, 0, 10).result, 0) << "the next request is not held back";
    // Clears the request sent just above, so the second pass starts with nothing awaited.
    kit->ForgetRequests(CTradeContextIds::Every());
  }
}

// Two senders and a reader of replies: every reply must reach exactly the request it answers,
// the awaited one and those sent with a context alike, and every queued request must leave.
TEST(CTradeSessionDataPacking, ConcurrentSendersNeverLoseOrSwapAContext) {
  constexpr int kPerSender = 1000;
  SessionKit kit;
  kit.LogIn();
  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<std::string> wire;
  // The simulated wire is shared by both senders and the reader and is guarded by mutex. Each push
  // wakes the reader.
  const auto put = [&](std::string packet) {
    std::lock_guard<std::mutex> lock(mutex);
    wire.push_back(std::move(packet));
    arrived.notify_one();
  };
  const auto sender = [&](unsigned int first) {
    for (unsigned int id = first; id < first + kPerSender; ++id) {
      // Every third id goes with a context and the rest wait. The id is also written as ctx, so
      // the reader can tell which request a reply must reach.
      const Sent sent = Send(kit, kQueryType, id % 3 == 0 ? kContext : 0, id, {{"ctx", std::to_string(id)}});
      // A queued request yields no packet here. It reaches the wire later through the reader's
      // Pop.
      if (sent.result == 0) put(sent.packet);
    }
  };
  // Both counters are touched only by the reader thread and read after join.
  int resolved = 0;
  int wrong = 0;
  const auto reader = [&] {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Stops once every request has been answered, or after 60 seconds, so a lost request fails the
    // count instead of hanging the test.
    while (resolved < 2 * kPerSender && std::chrono::steady_clock::now() < limit) {
      std::string packet;
      {
        std::unique_lock<std::mutex> lock(mutex);
        // Short waits let the loop check the deadline again.
        if (!arrived.wait_for(lock, std::chrono::milliseconds(50), [&] { return !wire.empty(); })) continue;
        packet = std::move(wire.front());
        wire.pop_front();
      }
      const std::string opened = OpenPacket(packet, kit.Key());
      // The reply is resolved by the sequence in the packet and must map to the id written into
      // that same packet.
      if (std::to_string(Resolve(kit, U32At(opened, 140)).contextId) != Field(opened, "ctx")) ++wrong;
      ++resolved;
      // Each answer may let one queued request out. It is put on the wire like a packet that was
      // sent directly.
      const std::string next = Pop(kit);
      if (!next.empty()) put(next);
    }
  };
  std::thread a(sender, 1);
  std::thread b(sender, 1 + kPerSender);
  std::thread r(reader);
  a.join();
  b.join();
  r.join();
  EXPECT_EQ(resolved, 2 * kPerSender);
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(kit->_is_waiting());
}

// Reply decoding replaces keys and ticket while requests are packed: every packet must use one
// whole key and one whole ticket, never a mix of old and new.
TEST(CTradeSessionDataPacking, KeysReplacedWhilePackingAreNeverTorn) {
  constexpr int kPackets = 2000;
  SessionKit kit;
  kit.LogIn();
  // Two key materials and two tickets. The writer switches between the pairs while the main thread
  // packs requests.
  const tradekit::KeyMaterial keys[2] = {tradekit::AccountKeyMaterial("A123", "IVIVIVIV"),
                                         tradekit::AccountKeyMaterial("Z987", "ivivivi2")};
  unsigned char tickets[2][CTradeSessionData::TICKET_SIZE];
  std::memset(tickets[0], 'A', sizeof tickets[0]);
  std::memset(tickets[1], 'B', sizeof tickets[1]);
  kit->SetSessionKeyMaterial(keys[0].data());
  kit->SetServerTicket(tickets[0]);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Key and ticket are replaced by separate calls, so a packet may combine one pair's key with
    // the other pair's ticket. The check only demands that each is whole.
    for (int turn = 0; !done; turn ^= 1) {
      kit->SetSessionKeyMaterial(keys[turn].data());
      kit->SetServerTicket(tickets[turn]);
    }
  });
  int torn = 0;
  for (int i = 0; i < kPackets; ++i) {
    const std::string packet = Send(kit, kQueryType, kContext, 1).packet;
    bool whole = false;
    for (const tradekit::KeyMaterial& key : keys) {
      const std::string opened = OpenPacket(packet, key);
      const std::string ticket = opened.substr(192, CTradeSessionData::TICKET_SIZE);
      // A packet counts as whole if, under one of the two keys, it opens to the fixed text and its
      // ticket is all 'A' or all 'B'.
      whole = whole || (opened.substr(299, 7) == "ND=1.0\n" &&
                        (ticket == std::string(ticket.size(), 'A') || ticket == std::string(ticket.size(), 'B')));
    }
    if (!whole) ++torn;
  }
  done = true;
  writer.join();
  EXPECT_EQ(torn, 0);
}
