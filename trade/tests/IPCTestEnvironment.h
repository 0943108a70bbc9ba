#pragma once
// Gives one test a channel of its own: a shared-memory key store of its own (registry folder in
// a temporary XDG_DATA_HOME, numbers seeded away from other runs), a name prefix unique to the
// process and test, and a first UDP port drawn from the process id. Shared blocks the test leaves
// unattached are removed and the defaults come back when it ends.

#include <memory>
#include <string>

#include "support/ShareMemStoreGuard.h"

class IPCTestEnvironment {
 public:
  IPCTestEnvironment();
  ~IPCTestEnvironment();
  IPCTestEnvironment(const IPCTestEnvironment&) = delete;
  IPCTestEnvironment& operator=(const IPCTestEnvironment&) = delete;

  // Why the test cannot run here (no System V shared memory, no key store); empty when it can.
  const std::string& Unavailable() const { return unavailable_; }
  unsigned int FirstPort() const { return firstPort_; }

 private:
  std::unique_ptr<testsupport::ShareMemStoreGuard> store_;
  std::string unavailable_;
  unsigned int firstPort_ = 0;
};
