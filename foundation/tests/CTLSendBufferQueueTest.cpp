#include "util/xml/CTLSendBufferQueue.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mem/CTLMemoryPool.h"
#include "support/ManualTickClock.h"
#include "support/PoolHookRecorder.h"
#include "support/SendDelayCounters.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLSendBuffer.h"

using namespace pendrel;
using testsupport::ManualTickClock;
using testsupport::PoolHookRecorder;
using testsupport::SendDelayCounters;
using testsupport::ThreadStartBarrier;

namespace {

// The class-wide limits for the length of a test; off again afterwards.
class QueueLimits {
 public:
  QueueLimits(int maxPacket, int maxLivingTime) {
    CTLSendBufferQueue::m_lMaxPacket = maxPacket;
    CTLSendBufferQueue::m_lMaxLivingTime = maxLivingTime;
  }
  ~QueueLimits() {
    CTLSendBufferQueue::m_lMaxPacket = 0;
    CTLSendBufferQueue::m_lMaxLivingTime = 0;
  }
};

std::string Pattern(int length, char first = 'a') {
  std::string text(static_cast<std::size_t>(length), '\0');
  for (int i = 0; i < length; ++i) text[i] = static_cast<char>(first + i % 26);
  return text;
}

int Add(CTLSendBufferQueue& queue, const std::string& text, unsigned int flags = 0) {
  return queue.AddSendBuffer(text.data(), static_cast<int>(text.size()), flags);
}

std::string Read(CTLSendBufferQueue& queue, int max) {
  std::string out(static_cast<std::size_t>(max), '\0');
  out.resize(static_cast<std::size_t>(queue.ReadBuffer(out.data(), max)));
  return out;
}

std::string ReadAll(CTLSendBufferQueue& queue, int chunk = 4096) {
  std::string out;
  for (std::string part = Read(queue, chunk); !part.empty(); part = Read(queue, chunk)) {
    out += part;
  }
  return out;
}

}  // namespace

TEST(CTLSendBufferQueue, ReadsAcrossRecordsInOrder) {
  CTLSendBufferQueue queue;
  const std::string first = Pattern(3000, 'a');
  const std::string second = Pattern(3000, 'A');
  ASSERT_EQ(Add(queue, first), 3000);
  ASSERT_EQ(Add(queue, second), 3000);
  const std::string chunk = Read(queue, 4096);
  ASSERT_EQ(chunk.size(), 4096u);
  EXPECT_EQ(chunk, first + second.substr(0, 1096));
  EXPECT_EQ(queue.GetSendBufferCount(), 1) << "the first record is gone once fully read";
  EXPECT_EQ(Read(queue, 4096), second.substr(1096));
  EXPECT_EQ(Read(queue, 4096), "");
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(CTLSendBufferQueue, AnyChunkSizeGivesTheBytesOnceInOrder) {
  const std::vector<int> lengths = {1, 4096, 17, 3000, 4095, 2, 8192, 5};
  for (int chunk : {1, 7, 1000, 4096, 100000}) {
    CTLSendBufferQueue queue;
    std::string expected;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const std::string text = Pattern(lengths[i], static_cast<char>('A' + i));
      expected += text;
      ASSERT_EQ(Add(queue, text), lengths[i]);
    }
    EXPECT_EQ(ReadAll(queue, chunk), expected) << "chunk " << chunk;
    EXPECT_TRUE(queue.IsEmpty());
  }
}

TEST(CTLSendBufferQueue, NothingToQueueOrNowhereToReadChangesNothing) {
  CTLSendBufferQueue queue;
  const char data[] = "abc";
  EXPECT_EQ(queue.AddSendBuffer(data, 0, 0), 0);
  EXPECT_EQ(queue.AddSendBuffer(data, -3, 0), 0);
  EXPECT_EQ(queue.AddSendBuffer(nullptr, 3, 0), 0);
  EXPECT_TRUE(queue.IsEmpty());
  ASSERT_EQ(queue.AddSendBuffer(data, 3, 0), 3);
  char out[8] = {};
  EXPECT_EQ(queue.ReadBuffer(nullptr, 8), 0);
  EXPECT_EQ(queue.ReadBuffer(out, 0), 0);
  EXPECT_EQ(queue.ReadBuffer(out, -1), 0);
  EXPECT_EQ(Read(queue, 8), "abc") << "nothing was taken by the refused reads";
}

TEST(CTLSendBufferQueue, WithoutAWaitBudgetRecordsGoStraightToTheSendQueue) {
  for (int budget : {0, -1}) {
    CTLSendBufferQueue queue;
    queue.SetWaitBudget(budget);
    ASSERT_EQ(Add(queue, "one"), 3);
    ASSERT_EQ(Add(queue, "two"), 3);
    EXPECT_EQ(queue.CopyWaitQueue(), 0) << budget;
    EXPECT_EQ(Read(queue, 100), "onetwo") << budget;
  }
}

TEST(CTLSendBufferQueue, WaitQueueMovesTheBudgetPerPass) {
  const struct {
    const char* name;
    std::vector<int> lengths;
    std::vector<int> moved;      // per pass
    std::vector<int> freed;      // waiting records freed per pass
    std::vector<int> allocated;  // new part records per pass
  } cases[] = {
      {"2500 in three parts", {2500}, {1000, 1000, 500, 0}, {0, 0, 1, 0}, {1, 1, 1, 0}},
      {"300 whole and 900 in parts", {300, 900}, {1000, 200, 0}, {0, 1, 0}, {1, 1, 0}},
      {"two whole records", {300, 700}, {1000, 0}, {0, 0}, {0, 0}},
      {"third record cut", {400, 400, 400}, {1000, 200, 0}, {0, 1, 0}, {1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SendDelayCounters counters({1000000});
    CTLSendBufferQueue queue;
    queue.SetWaitBudget(1000);
    std::string expected;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      const std::string text = Pattern(c.lengths[i], static_cast<char>('A' + i));
      expected += text;
      ASSERT_EQ(Add(queue, text), c.lengths[i]);
    }
    EXPECT_EQ(Read(queue, 4096), "") << "records wait until a pass moves them";
    for (std::size_t pass = 0; pass < c.moved.size(); ++pass) {
      const long freedBefore = counters.Total();
      PoolHookRecorder hook(TL_HOOK_ALLOCATED);
      EXPECT_EQ(queue.CopyWaitQueue(), c.moved[pass]) << "pass " << pass;
      EXPECT_EQ(counters.Total() - freedBefore, c.freed[pass]) << "pass " << pass;
      EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), c.allocated[pass]) << "pass " << pass;
    }
    EXPECT_EQ(ReadAll(queue), expected);
    EXPECT_TRUE(queue.IsEmpty());
  }
}

TEST(CTLSendBufferQueue, ARecordMovedWholeKeepsItsQueuedTick) {
  SendDelayCounters counters({100, 500});
  ManualTickClock clock(1000);
  CTLSendBufferQueue queue;
  queue.SetWaitBudget(1000);
  ASSERT_EQ(Add(queue, Pattern(300)), 300);
  clock.Advance(400);
  ASSERT_EQ(queue.CopyWaitQueue(), 300);
  EXPECT_EQ(counters.Total(), 0) << "a record moved whole is not freed";
  clock.Advance(50);
  EXPECT_EQ(Read(queue, 4096), Pattern(300));
  EXPECT_EQ(counters.Count(2), 1) << "450 ms since it was queued, not 50 since the move";
  EXPECT_EQ(counters.Total(), 1);
}

TEST(CTLSendBufferQueue, QueueingAndMovingWholeCostOneAllocationPerMessage) {
  CTLSendBufferQueue queue;
  queue.SetWaitBudget(1 << 20);
  PoolHookRecorder hook;
  const std::vector<int> lengths = {1, 10, 100, 1000, 5000, 20, 7, 3000, 64, 999};
  for (int length : lengths) ASSERT_EQ(Add(queue, Pattern(length)), length);
  ASSERT_EQ(hook.Count(TL_HOOK_ALLOCATED), static_cast<int>(lengths.size()));
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    EXPECT_EQ(hook.Records()[i].size, 16 + lengths[i]);
  }
  hook.Clear();
  EXPECT_GT(queue.CopyWaitQueue(), 0);
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), 0) << "whole records move themselves";
  ReadAll(queue);
  EXPECT_EQ(hook.Count(TL_HOOK_RELEASED), static_cast<int>(lengths.size()));
}

TEST(CTLSendBufferQueue, MemoryCountsFullLengthsInBothQueues) {
  CTLSendBufferQueue queue;
  ASSERT_EQ(Add(queue, Pattern(3000)), 3000);
  ASSERT_EQ(Read(queue, 1500).size(), 1500u);
  EXPECT_EQ(queue.GetSendBufferMemory(), 3000) << "a half-sent record counts whole";
  EXPECT_EQ(queue.GetSendBufferCount(), 1);
  queue.SetWaitBudget(100);
  ASSERT_EQ(Add(queue, Pattern(900)), 900);
  EXPECT_EQ(queue.GetSendBufferMemory(), 3900);
  EXPECT_EQ(queue.GetSendBufferCount(), 2);
  ASSERT_EQ(queue.CopyWaitQueue(), 100);
  EXPECT_EQ(queue.GetSendBufferMemory(), 4000) << "the part is a record of its own";
  EXPECT_EQ(queue.GetSendBufferCount(), 3);
  EXPECT_FALSE(queue.IsEmpty());
}

TEST(CTLSendBufferQueue, EmptySendBufferFreesBothQueues) {
  SendDelayCounters counters({1000000});
  PoolHookRecorder hook;
  {
    CTLSendBufferQueue queue;
    ASSERT_EQ(Add(queue, Pattern(3000)), 3000);
    ASSERT_EQ(Read(queue, 10).size(), 10u);
    queue.SetWaitBudget(100);
    ASSERT_EQ(Add(queue, Pattern(900)), 900);
    ASSERT_EQ(queue.CopyWaitQueue(), 100);
    ASSERT_EQ(Add(queue, Pattern(50)), 50);
    const long before = counters.Total();
    EXPECT_EQ(queue.EmptySendBuffer(), 0);
    EXPECT_EQ(counters.Total() - before, 4) << "3000, the 100 part, 900 and 50";
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetSendBufferCount(), 0);
    EXPECT_EQ(queue.GetSendBufferMemory(), 0);
    EXPECT_EQ(queue.CopyWaitQueue(), 0);
    EXPECT_EQ(Read(queue, 4096), "");
    ASSERT_EQ(Add(queue, "after"), 5) << "the queue stays usable";
  }
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), hook.Count(TL_HOOK_RELEASED));
  EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
}

TEST(CTLSendBufferQueue, DestructorFreesAndCountsWhatIsLeft) {
  SendDelayCounters counters({1000000});
  PoolHookRecorder hook;
  {
    CTLSendBufferQueue queue;
    ASSERT_EQ(Add(queue, "sent"), 4);
    queue.SetWaitBudget(2);
    ASSERT_EQ(Add(queue, "waiting"), 7);
  }
  EXPECT_EQ(counters.Total(), 2);
  EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), hook.Count(TL_HOOK_RELEASED));
}

TEST(CTLSendBufferQueue, MaxPacketRefusesARecordBeyondTheLimit) {
  const struct {
    const char* name;
    int budget;
    int maxPacket;
  } cases[] = {{"send queue", 0, 2}, {"wait queue", 1000, 2}, {"one record", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QueueLimits limits(c.maxPacket, 0);
    CTLSendBufferQueue queue;
    queue.SetWaitBudget(c.budget);
    std::string expected;
    for (int i = 0; i < c.maxPacket; ++i) {
      const std::string text = Pattern(10, static_cast<char>('A' + i));
      expected += text;
      ASSERT_EQ(Add(queue, text), 10);
    }
    PoolHookRecorder hook;
    EXPECT_EQ(Add(queue, "refused"), TL_NET_SEND_QUEUE_FULL);
    EXPECT_EQ(static_cast<unsigned int>(TL_NET_SEND_QUEUE_FULL), 0x80070002u);
    EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), 0) << "nothing made";
    EXPECT_EQ(queue.GetSendBufferCount(), c.maxPacket);
    EXPECT_EQ(queue.GetSendBufferMemory(), 10 * c.maxPacket);
    queue.CopyWaitQueue();
    ASSERT_EQ(Read(queue, 10), expected.substr(0, 10));
    EXPECT_EQ(Add(queue, "later"), 5) << "room again once a record has left";
    queue.CopyWaitQueue();
    EXPECT_EQ(ReadAll(queue), expected.substr(10) + "later");
  }
}

TEST(CTLSendBufferQueue, MaxPacketCountsOnlyTheQueueTheRecordGoesTo) {
  QueueLimits limits(2, 0);
  CTLSendBufferQueue queue;
  ASSERT_EQ(Add(queue, "a"), 1);
  ASSERT_EQ(Add(queue, "b"), 1);
  EXPECT_EQ(Add(queue, "c"), TL_NET_SEND_QUEUE_FULL);
  queue.SetWaitBudget(10);
  EXPECT_EQ(Add(queue, "d"), 1);
  EXPECT_EQ(Add(queue, "e"), 1);
  EXPECT_EQ(Add(queue, "f"), TL_NET_SEND_QUEUE_FULL);
  EXPECT_EQ(queue.GetSendBufferCount(), 4);
}

TEST(CTLSendBufferQueue, ExpiryDropsOnlyUnstartedRecords) {
  QueueLimits limits(0, 100);
  SendDelayCounters counters({1000000});
  ManualTickClock clock(1000);
  CTLSendBufferQueue queue;
  const std::string started = Pattern(1000, 'a');
  ASSERT_EQ(Add(queue, started), 1000);
  ASSERT_EQ(Read(queue, 10), started.substr(0, 10));
  ASSERT_EQ(Add(queue, Pattern(200, 'B')), 200);
  ASSERT_EQ(Add(queue, Pattern(300, 'C')), 300);
  ASSERT_EQ(Add(queue, "kept", TL_SENDBUF_STARTED), 4);
  clock.Advance(100);
  ASSERT_EQ(Add(queue, "young"), 5);
  EXPECT_EQ(queue.GetSendBufferCount(), 5) << "100 ms is not beyond the limit";
  clock.Advance(50);
  ASSERT_EQ(Add(queue, "new"), 3);
  EXPECT_EQ(counters.Total(), 2) << "the two unstarted records of 150 ms were freed";
  EXPECT_EQ(queue.GetSendBufferCount(), 4);
  EXPECT_EQ(queue.GetSendBufferMemory(), 1000 + 4 + 5 + 3);
  EXPECT_EQ(ReadAll(queue), started.substr(10) + "kept" + "young" + "new")
      << "the started record is finished, never cut";
}

TEST(CTLSendBufferQueue, ExamSendBufferKeepsTheStartedRecordOfTheWaitQueue) {
  QueueLimits limits(0, 100);
  ManualTickClock clock(1000);
  CTLSendBufferQueue queue;
  queue.SetWaitBudget(100);
  const std::string cut = Pattern(250, 'a');
  ASSERT_EQ(Add(queue, cut), 250);
  ASSERT_EQ(queue.CopyWaitQueue(), 100);
  ASSERT_EQ(Add(queue, Pattern(50, 'X')), 50);
  clock.Advance(150);
  queue.ExamSendBuffer();
  EXPECT_EQ(queue.GetSendBufferCount(), 2) << "the 100-byte part and the started 250";
  ASSERT_EQ(queue.CopyWaitQueue(), 100);
  ASSERT_EQ(queue.CopyWaitQueue(), 50);
  EXPECT_EQ(ReadAll(queue), cut);
}

TEST(CTLSendBufferQueue, WithoutALivingTimeNothingExpires) {
  ManualTickClock clock(1000);
  CTLSendBufferQueue queue;
  ASSERT_EQ(Add(queue, "old"), 3);
  clock.Advance(1000000);
  queue.ExamSendBuffer();
  ASSERT_EQ(Add(queue, "new"), 3);
  EXPECT_EQ(ReadAll(queue), "oldnew");
}

TEST(CTLSendBufferQueue, FreedRecordsLandInTheirDelayBuckets) {
  SendDelayCounters counters({10, 50});
  ManualTickClock clock(1000);
  CTLSendBufferQueue queue;
  const struct {
    int length;
    unsigned int flags;
    unsigned int readAt;  // ms after queueing
    int bucket;
  } cases[] = {{11, 0, 5, 1}, {22, TL_SENDBUF_PUSH, 30, 2}, {33, 0, 80, 3}};
  for (const auto& c : cases) ASSERT_EQ(Add(queue, Pattern(c.length), c.flags), c.length);
  unsigned int now = 0;
  for (const auto& c : cases) {
    clock.Advance(c.readAt - now);
    now = c.readAt;
    ASSERT_EQ(Read(queue, c.length).size(), static_cast<std::size_t>(c.length));
    EXPECT_EQ(counters.Count(c.bucket), 1) << c.readAt;
  }
  EXPECT_EQ(counters.Total(), 3);
  EXPECT_EQ(counters.PushCount(2), 1);
  EXPECT_EQ(counters.PushTotal(), 1);
}

TEST(CTLSendBufferQueue, WithoutThresholdsFreedRecordsCountNothing) {
  SendDelayCounters counters;
  CTLSendBufferQueue queue;
  ASSERT_EQ(Add(queue, "read", TL_SENDBUF_PUSH), 4);
  ReadAll(queue);
  ASSERT_EQ(Add(queue, "emptied"), 7);
  queue.EmptySendBuffer();
  EXPECT_EQ(counters.Total(), 0);
  EXPECT_EQ(counters.PushTotal(), 0);
}

namespace {

// Message m of thread t: a 7-byte head (thread, sequence, payload length) and a payload that
// depends on all three, so a lost, doubled or misplaced byte is seen.
std::string Message(int thread, int sequence) {
  const int payload = 1 + (sequence * 37 + thread * 11) % 700;
  std::string text(7 + static_cast<std::size_t>(payload), '\0');
  text[0] = static_cast<char>(thread);
  std::memcpy(&text[1], &sequence, 4);
  const unsigned short length = static_cast<unsigned short>(payload);
  std::memcpy(&text[5], &length, 2);
  for (int i = 0; i < payload; ++i) text[7 + i] = static_cast<char>(thread * 31 + sequence + i);
  return text;
}

}  // namespace

namespace {

// A connected pair of stream sockets whose first end does not block.
struct SocketPair {
  SocketPair() {
    socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL, 0) | O_NONBLOCK);
  }
  ~SocketPair() {
    close(fds[0]);
    close(fds[1]);
  }
  std::string Drain(std::size_t size) const {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = recv(fds[1], bytes.data() + got, size - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }
  int fds[2] = {-1, -1};
};

}  // namespace

TEST(CTLSendBufferQueue, SendFrontSendsAcrossRecordsInOrderAndFreesWhatLeft) {
  SendDelayCounters counters({1000});
  SocketPair pair;
  CTLSendBufferQueue queue;
  const std::string first = Pattern(10, 'a'), second = Pattern(300, 'b'), third = Pattern(7, 'c');
  for (const std::string* text : {&first, &second, &third}) ASSERT_GT(Add(queue, *text), 0);

  EXPECT_EQ(queue.SendFront(pair.fds[0]), 317);
  EXPECT_EQ(pair.Drain(317), first + second + third);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(counters.Total(), 3);
  EXPECT_EQ(queue.SendFront(pair.fds[0]), 0);
}

TEST(CTLSendBufferQueue, SendFrontKeepsTheUnsentRestAndAFailedSendTakesNothing) {
  SocketPair pair;
  CTLSendBufferQueue queue;
  const std::string message = Pattern(4 << 20);
  ASSERT_EQ(Add(queue, message), static_cast<int>(message.size()));

  // The socket's buffer takes only part of four megabytes; the rest stays queued, in order.
  const long sent = queue.SendFront(pair.fds[0]);
  ASSERT_GT(sent, 0);
  ASSERT_LT(sent, static_cast<long>(message.size()));
  EXPECT_EQ(queue.SendFront(pair.fds[0]), -EAGAIN);
  EXPECT_EQ(queue.GetSendBufferCount(), 1);
  EXPECT_TRUE(pair.Drain(static_cast<std::size_t>(sent)) == message.substr(0, static_cast<std::size_t>(sent)));
  EXPECT_TRUE(ReadAll(queue) == message.substr(static_cast<std::size_t>(sent)));

  ASSERT_EQ(Add(queue, message.substr(0, 5)), 5);
  EXPECT_EQ(queue.SendFront(-1), -EBADF);
  EXPECT_EQ(Read(queue, 10), message.substr(0, 5));
}

TEST(CTLSendBufferQueue, ConcurrentSendersAndOneReaderLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kMessages = 400;
  for (int budget : {0, 1500}) {
    SCOPED_TRACE(budget);
    SendDelayCounters counters({1000000});
    PoolHookRecorder hook(TL_HOOK_ALLOCATED | TL_HOOK_RELEASED | TL_HOOK_REFUSED);
    auto queueHolder = std::make_unique<CTLSendBufferQueue>();
    CTLSendBufferQueue& queue = *queueHolder;
    queue.SetWaitBudget(budget);
    std::size_t expectedBytes = 0;
    for (int t = 0; t < kThreads; ++t) {
      for (int m = 0; m < kMessages; ++m) expectedBytes += Message(t, m).size();
    }
    ThreadStartBarrier senders(kThreads);
    senders.Run([&](int thread) {
      for (int m = 0; m < kMessages; ++m) {
        const std::string text = Message(thread, m);
        ASSERT_EQ(Add(queue, text), static_cast<int>(text.size()));
      }
    });
    // The reader plays the link: the check pass moves the wait budget, the send loop reads.
    std::string stream;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (stream.size() < expectedBytes && std::chrono::steady_clock::now() < deadline) {
      queue.CopyWaitQueue();
      stream += Read(queue, 4096);
    }
    ASSERT_TRUE(senders.JoinFor());
    ASSERT_EQ(stream.size(), expectedBytes);
    std::vector<int> next(kThreads, 0);
    for (std::size_t at = 0; at < stream.size();) {
      ASSERT_LE(at + 7, stream.size());
      const int thread = static_cast<unsigned char>(stream[at]);
      ASSERT_LT(thread, kThreads) << "at " << at;
      const std::string expected = Message(thread, next[thread]);
      ASSERT_EQ(stream.compare(at, expected.size(), expected), 0)
          << "thread " << thread << " message " << next[thread] << " at " << at;
      ++next[thread];
      at += expected.size();
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kMessages));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(queue.GetSendBufferCount(), 0);
    EXPECT_EQ(queue.GetSendBufferMemory(), 0);
    // Every message freed once, plus the parts the wait queue cut.
    if (budget <= 0) {
      EXPECT_EQ(counters.Total(), kThreads * kMessages);
    } else {
      EXPECT_GE(counters.Total(), kThreads * kMessages);
    }
    queueHolder.reset();
    EXPECT_EQ(hook.Count(TL_HOOK_ALLOCATED), hook.Count(TL_HOOK_RELEASED)) << "nothing leaked";
    EXPECT_EQ(hook.Count(TL_HOOK_REFUSED), 0);
  }
}

// With nothing queued a message leaves straight from the sender's bytes and is counted once as a
// record sent at once; what the socket does not take is queued as a started record of the full
// length, ahead of later messages, which wait behind it.
TEST(CTLSendBufferQueue, SendOrAddSendsAtOnceOnlyWhenNothingWaits) {
  SendDelayCounters counters({1000000});
  SocketPair pair;
  CTLSendBufferQueue queue;
  const std::string small = Pattern(300, 'k');
  int sent = -1;
  EXPECT_EQ(queue.SendOrAddSendBuffer(pair.fds[0], small.data(), 300, 0, sent), 300);
  EXPECT_EQ(sent, 300);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(counters.Total(), 1);
  EXPECT_EQ(pair.Drain(300), small);

  const std::string large = Pattern(4 << 20, 'm');
  const int length = static_cast<int>(large.size());
  EXPECT_EQ(queue.SendOrAddSendBuffer(pair.fds[0], large.data(), length, 0, sent), length);
  const int sentAtOnce = sent;
  ASSERT_GT(sentAtOnce, 0);
  ASSERT_LT(sentAtOnce, length);
  EXPECT_EQ(queue.GetSendBufferCount(), 1);
  EXPECT_EQ(queue.GetSendBufferMemory(), length) << "the record counts the message's full length";
  EXPECT_EQ(queue.SendOrAddSendBuffer(pair.fds[0], small.data(), 300, 0, sent), 300);
  EXPECT_EQ(sent, 0) << "a message behind a queued one waits";

  EXPECT_TRUE(pair.Drain(static_cast<std::size_t>(sentAtOnce)) == large.substr(0, static_cast<std::size_t>(sentAtOnce)));
  EXPECT_TRUE(ReadAll(queue) == large.substr(static_cast<std::size_t>(sentAtOnce)) + small);
  EXPECT_EQ(counters.Total(), 3);
}

// A failed send, or a wait queue in use, queues the whole message and sends nothing at once.
TEST(CTLSendBufferQueue, SendOrAddQueuesAllWhenTheSendFailsOrAWaitQueueIsInUse) {
  const struct {
    bool closedSocket;
    int waitBudget;
  } cases[] = {{true, 0}, {false, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.waitBudget);
    SocketPair pair;
    CTLSendBufferQueue queue;
    queue.SetWaitBudget(c.waitBudget);
    const std::string message = Pattern(50, 'w');
    int sent = -1;
    EXPECT_EQ(queue.SendOrAddSendBuffer(c.closedSocket ? -1 : pair.fds[0], message.data(), 50, 0, sent), 50);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(queue.GetSendBufferCount(), 1);
    if (c.waitBudget > 0) {
      EXPECT_EQ(queue.CopyWaitQueue(), 50);
    }
    EXPECT_EQ(ReadAll(queue), message);
  }
}
