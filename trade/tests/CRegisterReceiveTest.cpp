#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientinterface/CQLBaseResponse.h"
#include "clientinterface/CRegisterReceive.h"

namespace {

// Callbacks that record which of them ran and answer as told.
struct Receivers {
  std::vector<std::string> calls;
  int firstAnswer = 0;
  CRegisterReceive* registry = nullptr;
  unsigned int removeOnCall = 0;

  int First(CQLBaseResponse&) {
    calls.push_back("first");
    if (removeOnCall != 0) registry->UnRegistClient(removeOnCall);
    return firstAnswer;
  }
  int Second(CQLBaseResponse&) {
    calls.push_back("second");
    return 5;
  }
  QLResponseCallback first() { return QLResponseCallback(this, &Receivers::First); }
  QLResponseCallback second() { return QLResponseCallback(this, &Receivers::Second); }
};

int Deliver(CRegisterReceive& registry, unsigned int registerId, unsigned int key) {
  CQLBaseResponse response(registerId, key, nullptr);
  return registry.OnReceiveData(response);
}

TEST(CRegisterReceive, IdsOfAFreshRegistryStartAtTwo) {
  CRegisterReceive registry;
  Receivers receivers;
  EXPECT_EQ(registry.RegistClient(receivers.first(), 0x40000), 2u);
  EXPECT_EQ(registry.RegistClient(receivers.first(), 0), 3u);
  EXPECT_EQ(registry.UnRegistClient(3), 0);
  EXPECT_EQ(registry.UnRegistClient(3), -1);
}

TEST(CRegisterReceive, AKeyWithoutRegistrationsFallsBackToItsClassKeyOnly) {
  CRegisterReceive registry;
  Receivers receivers;
  registry.RegistClient(receivers.first(), 0x40011);
  registry.RegistClient(receivers.second(), 0x40000);
  struct Case {
    unsigned int key;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{0x40011, {"first"}}, Case{0x40012, {"second"}}, Case{0x40000, {"second"}},
                        Case{0x100010, {}}, Case{0, {}}}) {
    SCOPED_TRACE(c.key);
    receivers.calls.clear();
    Deliver(registry, 0, c.key);
    EXPECT_EQ(receivers.calls, c.calls);
  }
}

TEST(CRegisterReceive, AClassKeyWithNoRegistrationReachesNobody) {
  CRegisterReceive registry;
  Receivers receivers;
  registry.RegistClient(receivers.first(), 0x100000);
  EXPECT_EQ(Deliver(registry, 0, 0x40000), 0);
  EXPECT_TRUE(receivers.calls.empty());
}

TEST(CRegisterReceive, HoldersOfOneKeyAreCalledInOrderUntilOneAnswersNegative) {
  CRegisterReceive registry;
  Receivers receivers;
  registry.RegistClient(receivers.first(), 0x40000);
  registry.RegistClient(receivers.second(), 0x40000);

  EXPECT_EQ(Deliver(registry, 0, 0x40013), 0);
  EXPECT_EQ(receivers.calls, (std::vector<std::string>{"first", "second"}));

  receivers.calls.clear();
  receivers.firstAnswer = -1;
  EXPECT_EQ(Deliver(registry, 0, 0x40013), -1);
  EXPECT_EQ(receivers.calls, std::vector<std::string>{"first"});
}

TEST(CRegisterReceive, ARegistrationIdReachesOnlyItsOwnCallback) {
  CRegisterReceive registry;
  Receivers receivers;
  const unsigned int first = registry.RegistClient(receivers.first(), 0x40000);
  registry.RegistClient(receivers.second(), 0x40000);
  receivers.firstAnswer = 7;
  EXPECT_EQ(Deliver(registry, first, 0x40000), 7);
  EXPECT_EQ(receivers.calls, std::vector<std::string>{"first"});

  // Once removed, its responses reach nobody, not even the holders of their key.
  registry.UnRegistClient(first);
  receivers.calls.clear();
  EXPECT_EQ(Deliver(registry, first, 0x40000), 0);
  EXPECT_TRUE(receivers.calls.empty());
}

TEST(CRegisterReceive, ACallbackMayRemoveARegistrationWhileItIsDelivered) {
  CRegisterReceive registry;
  Receivers receivers;
  receivers.registry = &registry;
  registry.RegistClient(receivers.first(), 0x40000);
  receivers.removeOnCall = registry.RegistClient(receivers.second(), 0x40000);
  Deliver(registry, 0, 0x40000);
  EXPECT_EQ(receivers.calls, std::vector<std::string>{"first"});
  EXPECT_EQ(registry.UnRegistClient(receivers.removeOnCall), -1);
}

}  // namespace
