/*
 * Holds a handshake until the test lets it go, through one Hold that the filter and every copy
 * from Construct share. OnHandshake sets held and waits up to kBound for released, WaitUntilHeld
 * waits up to kBound for held, and Release sets released. Nothing resets released, so once it is
 * set, later handshakes pass without waiting.
 */
#include "support/HeldHandshakeFilter.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {

namespace {
constexpr std::chrono::seconds kBound{10};
}

struct HeldHandshakeFilter::Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
};

HeldHandshakeFilter::HeldHandshakeFilter() : hold_(std::make_shared<Hold>()) {}

int HeldHandshakeFilter::OnReadData(const char*, int, pendrel::CTLSmartBuffer&) { return pendrel::TL_FILTER_PASS; }

int HeldHandshakeFilter::OnWriteData(const char*, int, unsigned int, pendrel::CTLSmartBuffer&) { return 0; }

int HeldHandshakeFilter::OnHandshake(pendrel::CTLSmartBuffer&) {
  const std::shared_ptr<Hold> hold = hold_;  // this filter may go while the thread waits
  std::unique_lock<std::mutex> lock(hold->mutex);
  hold->held = true;
  hold->changed.notify_all();
  // Returns 0 whether it was released or the ten seconds ran out.
  hold->changed.wait_for(lock, kBound, [&] { return hold->released; });
  return 0;
}

pendrel::CTLPackFilter* HeldHandshakeFilter::Construct() {
  auto* copy = new HeldHandshakeFilter;
  // Replaces the copy's own new Hold with this one's, so Release on the original frees threads
  // held by copies.
  copy->hold_ = hold_;
  return copy;
}

bool HeldHandshakeFilter::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(hold_->mutex);
  return hold_->changed.wait_for(lock, kBound, [&] { return hold_->held; });
}

void HeldHandshakeFilter::Release() {
  std::lock_guard<std::mutex> lock(hold_->mutex);
  hold_->released = true;
  hold_->changed.notify_all();
}

}  // namespace testsupport
