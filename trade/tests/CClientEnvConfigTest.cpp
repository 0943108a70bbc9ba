#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "clientinterface/CClientEnvConfig.h"
#include "support/ThreadStartBarrier.h"

// The store is one per process: each test keeps to domains of its own.

TEST(CClientEnvConfig, DomainsAndNamesIgnoreCase) {
  EXPECT_EQ(SetClientEnvVariable("trade.ruvoriri_X", "Account", "1234"), 0);
  EXPECT_EQ(std::string(GetClientEnvVariable("TRADE.RUVORIRI_X", "account", "none")), "1234");
}

TEST(CClientEnvConfig, UnsetTextReadsEmptyUnlessTheDomainIsEmpty) {
  EXPECT_EQ(std::string(GetClientEnvVariable("env.unset", "Missing", "abc")), "");
  EXPECT_EQ(std::string(GetClientEnvVariable("", "Missing", "abc")), "abc");
  EXPECT_EQ(std::string(GetClientEnvVariable(nullptr, "Missing", nullptr)), "");
}

TEST(CClientEnvConfig, IntegersAreReadAsLeadingDecimalsAndStoredAsText) {
  ASSERT_EQ(SetClientEnvVariable("env.numbers", "Mixed", "12abc"), 0);
  EXPECT_EQ(GetClientEnvVariable("env.numbers", "Mixed", 7u), 12u);
  EXPECT_EQ(GetClientEnvVariable("env.numbers", "Unset", 7u), 7u);
  EXPECT_EQ(GetClientEnvVariable("", "Mixed", 7u), 7u);
  ASSERT_EQ(SetClientEnvVariable("env.numbers", "Max", 4294967295u), 0);
  EXPECT_EQ(std::string(GetClientEnvVariable("env.numbers", "Max", "")), "4294967295");
  EXPECT_EQ(GetClientEnvVariable("env.numbers", "Max", 0u), 4294967295u);
}

TEST(CClientEnvConfig, EmptyNameRemovesTheDomainAndEmptyDomainRefusesWrites) {
  ASSERT_EQ(SetClientEnvVariable("env.session", "UserName", "u"), 0);
  ASSERT_EQ(SetClientEnvVariable("env.session", "Password", "p"), 0);
  ASSERT_EQ(SetClientEnvVariable("env.other", "Kept", "k"), 0);
  EXPECT_EQ(SetClientEnvVariable("env.session", "", "whatever"), 0);
  EXPECT_EQ(std::string(GetClientEnvVariable("env.session", "UserName", "")), "");
  EXPECT_EQ(std::string(GetClientEnvVariable("env.session", "Password", "")), "");
  EXPECT_EQ(std::string(GetClientEnvVariable("env.other", "Kept", "")), "k");
  EXPECT_EQ(SetClientEnvVariable("", "Name", "v"), -1);
  EXPECT_EQ(SetClientEnvVariable(nullptr, "Name", 5u), -1);
  ASSERT_EQ(SetClientEnvVariable("env.other", "Kept", nullptr), 0);
  EXPECT_EQ(std::string(GetClientEnvVariable("env.other", "Kept", "")), "");
}

TEST(CClientEnvConfig, LinesAndBackslashesComeBackAsGiven) {
  for (const char* value : {"price=10\nfoo=bar\nx=", "a\r\nb", "back\\slash\\n", "\\", "end\n"}) {
    EXPECT_EQ(SetClientEnvVariable("env.lines", "OtherParams", value), 0) << value;
    EXPECT_EQ(std::string(GetClientEnvVariable("env.lines", "OtherParams", "")), value);
  }
}

TEST(CClientEnvConfig, ConcurrentReadersAndWritersSeeWholeValues) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 500;
  std::atomic<int> torn{0};
  testsupport::ThreadStartBarrier gang(kThreads);
  gang.Run([&](int index) {
    const std::string domain = "env.thread" + std::to_string(index % 2);
    const std::string name = "Value" + std::to_string(index);
    for (int round = 0; round < kRounds; ++round) {
      const std::string value = std::to_string(index * 100000 + round);
      SetClientEnvVariable(domain.c_str(), name.c_str(), value.c_str());
      if (std::string(GetClientEnvVariable(domain.c_str(), name.c_str(), "")) != value) ++torn;
      // Another thread's name in a shared domain: whatever it holds is one whole value of it.
      const std::string other = "Value" + std::to_string((index + 2) % kThreads);
      const unsigned int seen = GetClientEnvVariable(domain.c_str(), other.c_str(), 0u);
      if (seen != 0 && seen / 100000 != static_cast<unsigned int>((index + 2) % kThreads)) ++torn;
    }
  });
  ASSERT_TRUE(gang.JoinFor());
  EXPECT_EQ(torn.load(), 0);
  for (int index = 0; index < kThreads; ++index) {
    const std::string domain = "env.thread" + std::to_string(index % 2);
    const std::string name = "Value" + std::to_string(index);
    EXPECT_EQ(GetClientEnvVariable(domain.c_str(), name.c_str(), 0u),
              static_cast<unsigned int>(index * 100000 + kRounds - 1));
  }
}
