#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "clientinterface/qv_balance.h"
#include "support/ThreadStartBarrier.h"

namespace {

TEST(ClientBalance, OneAlternativeAlwaysRedirects) {
  ASSERT_EQ(SetClientBalance("10.0.0.1", 7000, "backup:7100"), 0);
  for (int i = 0; i < 5; ++i) {
    unsigned short port = 7000;
    const auto chosen = GetClientBalance("10.0.0.1", port);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_STREQ(chosen->m_szAddress, "backup");
    EXPECT_EQ(port, 7100);
  }
  SetClientBalance("10.0.0.1", 7000, nullptr);
}

TEST(ClientBalance, EmptyOrUnreadableListRemovesTheKey) {
  SetClientBalance("10.0.0.2:7000", "a:1|b:2");
  unsigned short port = 7000;
  EXPECT_TRUE(GetClientBalance("10.0.0.2", port).has_value());
  const char* removers[] = {"", "nonsense|h:0"};
  for (const char* text : removers) {
    SetClientBalance("10.0.0.2:7000", "a:1");
    EXPECT_EQ(SetClientBalance("10.0.0.2:7000", text), 0);
    port = 7000;
    EXPECT_FALSE(GetClientBalance("10.0.0.2", port).has_value()) << text;
    EXPECT_EQ(port, 7000);
  }
}

TEST(ClientBalance, UnreadableAddressChangesNothing) {
  SetClientBalance("10.0.0.3:7000", "kept:1");
  EXPECT_EQ(SetClientBalance("10.0.0.3", "other:2"), -1);
  EXPECT_EQ(SetClientBalance("10.0.0.3:0", nullptr), -1);
  unsigned short port = 7000;
  const auto chosen = GetClientBalance("10.0.0.3", port);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_STREQ(chosen->m_szAddress, "kept");
  SetClientBalance("10.0.0.3:7000", "");
}

// 80,000 alternatives naming 1,000 servers, the first time each with weight 0: a scan per
// alternative made this quadratic (seconds). Each server is kept once, as first given.
TEST(ClientBalance, EightyThousandAlternativesKeepTheFirstOfEachServer) {
  std::string alternatives;
  for (int i = 0; i < 80000; ++i)
    alternatives += "alt" + std::to_string(i % 1000) + ":" + std::to_string(2000 + i % 1000) + ":" +
                    std::to_string(i / 1000) + "|";
  ASSERT_EQ(SetClientBalance("10.0.0.4", 7000, alternatives.c_str()), 0);
  for (int i = 0; i < 20; ++i) {
    unsigned short port = 7000;
    const auto chosen = GetClientBalance("10.0.0.4", port);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(std::string(chosen->m_szAddress), "alt" + std::to_string(port - 2000));
    EXPECT_EQ(chosen->m_nWeight, 0);
  }
  SetClientBalance("10.0.0.4", 7000, nullptr);
}

TEST(ClientBalance, KeyIsHostAndPort) {
  char buffer[80];
  EXPECT_STREQ(GenerateKey("h", 8002, buffer), "h:8002");
}

// Readers always get one whole alternative while a writer replaces the list (run under TSan).
TEST(ClientBalance, LookupsFromManyThreadsGetWholeCopies) {
  constexpr int kReaders = 4;
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  testsupport::ThreadStartBarrier threads(kReaders + 1);
  threads.Run([&](int index) {
    if (index == kReaders) {
      for (int i = 0; i < 2000; ++i)
        SetClientBalance("10.0.0.9:9000", i % 2 ? "aaaa:1111|bbbb:2222" : "cccc:3333");
      stop = true;
      return;
    }
    while (!stop) {
      unsigned short port = 9000;
      const auto chosen = GetClientBalance("10.0.0.9", port);
      if (!chosen) continue;
      const std::string host = chosen->m_szAddress;
      const bool whole = (host == "aaaa" && port == 1111) || (host == "bbbb" && port == 2222) ||
                         (host == "cccc" && port == 3333);
      if (!whole) ++torn;
    }
  });
  ASSERT_TRUE(threads.JoinFor());
  EXPECT_EQ(torn.load(), 0);
  SetClientBalance("10.0.0.9:9000", nullptr);
}

}  // namespace
