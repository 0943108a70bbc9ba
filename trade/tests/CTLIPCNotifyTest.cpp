#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IPCMessageRecorder.h"
#include "IPCTestEnvironment.h"
#include "clientinterface/CIPCPacket.h"
#include "clientinterface/CTLIPCNotify.h"
#include "support/ForkRunner.h"
#include "support/ResultPipe.h"
#include "support/SanitizerBuild.h"

namespace {

// What a notify's send thread sent (or dropped).
struct SentPacket {
  uint16_t messageId;
  uint16_t index;
  uint16_t flags;
  int total;
  uint32_t messageLength;

  bool IsAck() const { return (flags & CIPCPacket::ACK) != 0; }
  int Lives() const { return flags & CIPCPacket::LIVES_MASK; }
};

class PacketLog {
 public:
  // Decides which packets are lost on the way; set before the notify registers.
  std::function<bool(const SentPacket&)> drop;

  CTLIPCNotify::TestHooks Hooks(int maxPacketBytes = 0, unsigned int resendMs = ::CTLIPCNotify::RESEND_INTERVAL_MS) {
    CTLIPCNotify::TestHooks hooks;
    hooks.sendFilter = [this](const CIPCPacket& packet) { return Keep(packet); };
    hooks.maxPacketBytes = maxPacketBytes;
    hooks.resendIntervalMs = resendMs;
    return hooks;
  }

  std::vector<SentPacket> Sent() {
    std::lock_guard<std::mutex> hold(mutex_);
    return sent_;
  }

  bool WaitUntil(const std::function<bool(const std::vector<SentPacket>&)>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, limit, [&] { return done(sent_); });
  }

 private:
  bool Keep(const CIPCPacket& packet) {
    const SentPacket seen{packet.wMessageID, packet.wIndex, packet.wFlags, packet.nTotalLength,
                          packet.dwMessageLength};
    std::lock_guard<std::mutex> hold(mutex_);
    sent_.push_back(seen);
    changed_.notify_all();
    return !(drop && drop(seen));
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SentPacket> sent_;
};

std::vector<SentPacket> DataPackets(const std::vector<SentPacket>& sent) {
  std::vector<SentPacket> data;
  for (const SentPacket& packet : sent)
    if (!packet.IsAck()) data.push_back(packet);
  return data;
}

std::string Pattern(std::size_t n) {
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

class CTLIPCNotify : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!env_.Unavailable().empty()) GTEST_SKIP() << env_.Unavailable();
  }

  // Registers receiver under mark with the recorder bound.
  void RegisterReceiver(::CTLIPCNotify& receiver, const char* mark, unsigned int kind = 0) {
    receiver.SetRecvCallback(recorder_.Callback());
    ASSERT_EQ(receiver.Register(mark, kind), 0);
  }

  IPCTestEnvironment env_;
  IPCMessageRecorder recorder_;
};

TEST_F(CTLIPCNotify, ASmallMessageGoesAsOnePacketAndArrivesWhole) {
  for (unsigned int kind : {1u, 2u}) {
    PacketLog log;
    IPCMessageRecorder recorder;
    ::CTLIPCNotify receiver, sender;
    sender.SetTestHooks(log.Hooks());
    ASSERT_EQ(sender.Register("alpha", kind), 0);
    receiver.SetRecvCallback(recorder.Callback());
    ASSERT_EQ(receiver.Register("beta", kind), 0);
    EXPECT_EQ(receiver.GetEndpointID() >= 0x10000000, kind == 1) << kind;
    ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "0123456789", 10), 0);
    ASSERT_TRUE(recorder.WaitFor(1)) << kind;
    EXPECT_EQ(recorder.Messages()[0].data, "0123456789");
    EXPECT_EQ(recorder.Messages()[0].sender, sender.GetProcessKey());
    const std::vector<SentPacket> data = DataPackets(log.Sent());
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0].total, 40);
    EXPECT_EQ(data[0].messageLength, 10u);
    EXPECT_NE(data[0].flags & CIPCPacket::SINGLE, 0);
    EXPECT_EQ(data[0].Lives(), 14);
  }
}

TEST_F(CTLIPCNotify, ALongMessageGoesInSlicesAndCompletesWhenTheLastSliceComesFirst) {
  PacketLog log;
  // The first transmissions of slices 0 and 1 are lost: the last slice arrives first.
  log.drop = [](const SentPacket& packet) { return !packet.IsAck() && packet.index < 2 && packet.Lives() == 14; };
  ::CTLIPCNotify sender, receiver;
  sender.SetTestHooks(log.Hooks(1024, 10));
  ASSERT_EQ(sender.Register("alpha", 0), 0);
  RegisterReceiver(receiver, "beta");
  const std::string message = Pattern(2001);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), message.data(), 2001), 0);
  ASSERT_TRUE(recorder_.WaitFor(1));
  EXPECT_EQ(recorder_.Messages()[0].data, message);
  std::vector<SentPacket> first;
  for (const SentPacket& packet : DataPackets(log.Sent()))
    if (packet.Lives() == 14) first.push_back(packet);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].total - 24, 1000);
  EXPECT_EQ(first[1].total - 24, 1000);
  EXPECT_EQ(first[2].total - 24, 8);
  EXPECT_EQ(first[2].flags & (CIPCPacket::LAST | CIPCPacket::SINGLE), CIPCPacket::LAST);
  EXPECT_EQ(first[0].flags & (CIPCPacket::LAST | CIPCPacket::SINGLE), 0);
}

TEST_F(CTLIPCNotify, AFragmentRepeatedWhileIncompleteIsAcknowledgedAgain) {
  PacketLog senderLog, receiverLog;
  // The sender loses slice 2 twice; the receiver's first answer to slice 0 is lost, so slice 0
  // comes again while the message still waits for slice 2.
  senderLog.drop = [](const SentPacket& packet) { return packet.index == 2 && packet.Lives() >= 13; };
  std::atomic<int> slice0Acks{0};
  receiverLog.drop = [&slice0Acks](const SentPacket& packet) {
    return packet.IsAck() && packet.index == 0 && ++slice0Acks == 1;
  };
  std::atomic<int> acksBeforeDelivery{-1};
  struct Watch {
    std::atomic<int>* acks;
    std::atomic<int>* seen;
    IPCMessageRecorder* recorder;
    void Record(unsigned int sender, const char* data, unsigned int length) {
      seen->store(acks->load());
      recorder->Record(sender, data, length);
    }
  } watch{&slice0Acks, &acksBeforeDelivery, &recorder_};
  ::CTLIPCNotify sender, receiver;
  sender.SetTestHooks(senderLog.Hooks(1024, 20));
  receiver.SetTestHooks(receiverLog.Hooks(0, 20));
  ASSERT_EQ(sender.Register("alpha", 0), 0);
  receiver.SetRecvCallback(IPCRecvCallback(&watch, &Watch::Record));
  ASSERT_EQ(receiver.Register("beta", 0), 0);
  const std::string message = Pattern(2001);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), message.data(), 2001), 0);
  ASSERT_TRUE(recorder_.WaitFor(1));
  EXPECT_EQ(recorder_.Messages()[0].data, message);
  EXPECT_GE(acksBeforeDelivery.load(), 2);
}

TEST_F(CTLIPCNotify, ALostPacketIsSentAgainAndDeliveredOnce) {
  PacketLog log;
  log.drop = [](const SentPacket& packet) { return packet.messageLength == 9 && packet.Lives() == 14; };
  ::CTLIPCNotify sender, receiver;
  sender.SetTestHooks(log.Hooks(0, 10));
  ASSERT_EQ(sender.Register("alpha", 2), 0);
  RegisterReceiver(receiver, "beta", 2);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "lost once", 9), 0);
  ASSERT_TRUE(log.WaitUntil([](const std::vector<SentPacket>& sent) {
    for (const SentPacket& packet : sent)
      if (packet.messageLength == 9 && packet.Lives() == 13) return true;
    return false;
  }));
  ASSERT_TRUE(recorder_.WaitFor(1));
  // A message sent after the resend arrives after it: the lost one was delivered once.
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "next", 4), 0);
  ASSERT_TRUE(recorder_.WaitFor(2));
  const std::vector<IPCMessageRecorder::Message> messages = recorder_.Messages();
  EXPECT_EQ(messages[0].data, "lost once");
  EXPECT_EQ(messages[1].data, "next");
}

TEST_F(CTLIPCNotify, AnUnansweredPacketGoesOutFifteenTimesInAll) {
  PacketLog senderLog, receiverLog;
  receiverLog.drop = [](const SentPacket& packet) { return packet.IsAck(); };
  ::CTLIPCNotify sender, receiver;
  sender.SetTestHooks(senderLog.Hooks(0, 2));
  receiver.SetTestHooks(receiverLog.Hooks());
  ASSERT_EQ(sender.Register("alpha", 2), 0);
  RegisterReceiver(receiver, "beta", 2);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "unanswered", 10), 0);
  ASSERT_TRUE(senderLog.WaitUntil([](const std::vector<SentPacket>& sent) {
    const std::vector<SentPacket> data = DataPackets(sent);
    return !data.empty() && data.back().Lives() == 0;
  }));
  std::vector<int> lives;
  for (const SentPacket& packet : DataPackets(senderLog.Sent())) lives.push_back(packet.Lives());
  EXPECT_EQ(lives, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  ASSERT_TRUE(recorder_.WaitFor(1));
  EXPECT_EQ(recorder_.Messages().size(), 1u);  // the repeats were answered, not delivered
}

TEST_F(CTLIPCNotify, SendingByMarkSkipsTheSenderAndReachesEveryOtherProcess) {
  if (testsupport::UnderThreadSanitizer())
    GTEST_SKIP() << "the sanitizer cannot start threads in two children forked from a threaded process";
  ::CTLIPCNotify sender;
  ASSERT_EQ(sender.Register("desk", 0), 0);
  EXPECT_EQ(sender.Send("desk", "hello", 5, 0), -11);
  EXPECT_EQ(sender.Send("nobody", "hello", 5, 0), -9);
  std::vector<int> children;
  std::vector<std::unique_ptr<testsupport::ResultPipe>> ready;
  for (unsigned int kind : {1u, 2u}) {
    ready.push_back(std::make_unique<testsupport::ResultPipe>());
    testsupport::ResultPipe* pipe = ready.back().get();
    children.push_back(testsupport::StartInChild([kind, pipe] {
      IPCMessageRecorder recorder;
      ::CTLIPCNotify mine;
      mine.SetRecvCallback(recorder.Callback());
      if (mine.Register("desk", kind) != 0 || !pipe->SendValue('r')) return 1;
      if (!recorder.WaitFor(1)) return 2;
      const bool right = recorder.Messages()[0].data == "hello everyone";
      mine.ClearData();
      return right ? 0 : 3;
    }));
  }
  for (auto& pipe : ready) {
    char signal = 0;
    ASSERT_TRUE(pipe->ReceiveValue(signal));
  }
  EXPECT_EQ(sender.Send("desk", "hello everyone", 14, 0), 0);
  for (int child : children) EXPECT_EQ(testsupport::WaitForChild(child).ExitCode(), 0);
}

TEST_F(CTLIPCNotify, AMessageToAProcessThatEndedFindsNoReceiver) {
  ::CTLIPCNotify sender;
  ASSERT_EQ(sender.Register("alpha", 0), 0);
  testsupport::ResultPipe key;
  const testsupport::ChildResult child = testsupport::RunInChild([&key] {
    ::CTLIPCNotify mine;
    // Ends without unregistering, as a crash would.
    _exit(mine.Register("gone", 2) == 0 && key.SendValue(mine.GetProcessKey()) ? 0 : 1);
    return 1;
  });
  ASSERT_EQ(child.ExitCode(), 0);
  unsigned int goneKey = 0;
  ASSERT_TRUE(key.ReceiveValue(goneKey));
  EXPECT_EQ(sender.Send(goneKey, "anyone?", 7), -9);
  EXPECT_FALSE(sender.IsProcessRegKeyExist(goneKey));
}

TEST_F(CTLIPCNotify, AnswersWhatItCannotDo) {
  ::CTLIPCNotify notify;
  unsigned int keys[4];
  char mark[32];
  EXPECT_EQ(notify.Send("x", "data", 4, 0), -6);
  EXPECT_EQ(notify.Send(1u, "data", 4), -6);
  EXPECT_EQ(notify.QueryProcessRegKey("x", keys, 4), -6);
  EXPECT_EQ(notify.QueryProductMark(1, mark, sizeof(mark)), -6);
  EXPECT_FALSE(notify.IsProcessRegKeyExist(1));
  EXPECT_EQ(notify.Register("x", 3), -5);
  ASSERT_EQ(notify.Register("x", 0), 0);
  EXPECT_EQ(notify.Register("x", 0), -7);
  EXPECT_EQ(notify.Send(5u, nullptr, 4), -10);
  EXPECT_EQ(notify.Send(5u, "data", 0), -10);
  EXPECT_EQ(notify.Send("x", "data", -1, 0), -10);
  const std::string tooLong(CIPCRecvBuffer::MAX_MESSAGE_BYTES + 1, 'x');
  EXPECT_EQ(notify.Send(5u, tooLong.data(), static_cast<int>(tooLong.size())), -10);
  EXPECT_EQ(notify.Send("x", tooLong.data(), static_cast<int>(tooLong.size()), 0), -10);
  EXPECT_EQ(notify.Send(notify.GetProcessKey(), "data", 4), -11);
  EXPECT_EQ(notify.QueryProductMark(notify.GetProcessKey(), mark, 8), 16);
  EXPECT_EQ(notify.QueryProductMark(notify.GetProcessKey(), nullptr, 32), 16);
  EXPECT_EQ(notify.QueryProductMark(notify.GetProcessKey() + 100, mark, sizeof(mark)), -1);
}

TEST_F(CTLIPCNotify, AnEndpointWithoutRoomForDataBeyondTheHeadIsRefused) {
  for (int room : {1, 24, 25}) {
    PacketLog log;
    ::CTLIPCNotify sender, receiver;
    sender.SetTestHooks(log.Hooks(room));
    ASSERT_EQ(sender.Register("alpha", 0), 0);
    ASSERT_EQ(receiver.Register("beta", 0), 0);
    EXPECT_EQ(sender.Send(receiver.GetProcessKey(), "data", 4), room > 24 ? 0 : -1) << room;
  }
}

TEST_F(CTLIPCNotify, MarksOfSixteenCharactersOrMoreMatchOnTheirFirstSixteen) {
  ::CTLIPCNotify sender, receiver;
  ASSERT_EQ(sender.Register("alpha", 0), 0);
  RegisterReceiver(receiver, "ABCDEFGHIJKLMNOPQRST");
  unsigned int keys[4] = {};
  EXPECT_EQ(sender.QueryProcessRegKey("ABCDEFGHIJKLMNOPxyz", keys, 4), 1);
  EXPECT_EQ(keys[0], receiver.GetProcessKey());
  ASSERT_EQ(sender.Send("ABCDEFGHIJKLMNOPzz", "long mark", 9, 0), 0);
  ASSERT_TRUE(recorder_.WaitFor(1));
  EXPECT_EQ(recorder_.Messages()[0].data, "long mark");
  char mark[24];
  ASSERT_EQ(sender.QueryProductMark(receiver.GetProcessKey(), mark, sizeof(mark)), 16);
  EXPECT_EQ(std::string(mark, 17), std::string("ABCDEFGHIJKLMNOP\0", 17));
}

TEST_F(CTLIPCNotify, ClearDataWaitsForACallbackToFinishAndCanRegisterAgain) {
  ::CTLIPCNotify sender, receiver;
  std::promise<void> entered, release;
  std::atomic<bool> finished{false};
  struct Blocking {
    std::promise<void>* entered;
    std::future<void> release;
    std::atomic<bool>* finished;
    void Record(unsigned int, const char*, unsigned int) {
      entered->set_value();
      release.wait_for(std::chrono::seconds(10));
      finished->store(true);
    }
  } blocking{&entered, release.get_future(), &finished};
  ASSERT_EQ(sender.Register("alpha", 2), 0);
  receiver.SetRecvCallback(IPCRecvCallback(&blocking, &Blocking::Record));
  ASSERT_EQ(receiver.Register("beta", 2), 0);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "block", 5), 0);
  ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::thread closer([&receiver] { receiver.ClearData(); });
  release.set_value();
  closer.join();
  EXPECT_TRUE(finished.load());
  EXPECT_FALSE(receiver.IsRegistered());
  EXPECT_FALSE(sender.IsProcessRegKeyExist(receiver.GetProcessKey()));
  receiver.SetRecvCallback(recorder_.Callback());
  ASSERT_EQ(receiver.Register("beta", 0), 0);
  ASSERT_EQ(sender.Send(receiver.GetProcessKey(), "again", 5), 0);
  ASSERT_TRUE(recorder_.WaitFor(1));
  EXPECT_EQ(recorder_.Messages()[0].data, "again");
}

}  // namespace
