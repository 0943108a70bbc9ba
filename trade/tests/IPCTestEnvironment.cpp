#include "IPCTestEnvironment.h"

#include <unistd.h>

#include "clientinterface/IPCNames.h"
#include "support/SysVShareMem.h"

namespace {

// Ports 20000 to 31999 in steps of 32, one step per process, below the usual ephemeral range.
unsigned int FirstPortOfThisProcess() {
  return 20000 + static_cast<unsigned int>(getpid()) % 375 * 32;
}

}  // namespace

IPCTestEnvironment::IPCTestEnvironment() {
  unavailable_ = testsupport::SysVShareMemUnavailable();
  store_ = std::make_unique<testsupport::ShareMemStoreGuard>();
  if (unavailable_.empty() && store_->SeedCounter() == 0)
    unavailable_ = "the shared-memory key store cannot be written";
  firstPort_ = FirstPortOfThisProcess();
  IPC_SetTestNames(testsupport::UniqueBlockName("ipc-").c_str(), firstPort_);
}

IPCTestEnvironment::~IPCTestEnvironment() {
  IPC_SetTestNames(nullptr, 0);
  store_.reset();
}
