#pragma once

// Which sanitizer the test binary was built with, for the few tests whose subject a sanitizer
// changes (address-space caps, reads the pool's guard makes on purpose, a signal handler's own
// fixed stack), the time limits that the work of a test's threads and children must end within
// and the bounds on the memory they may hold. GCC names the sanitizers by macro, clang by feature.

#include <chrono>

#if defined(__has_feature)
#define QOVAN_TEST_HAS_FEATURE(feature) __has_feature(feature)
#else
#define QOVAN_TEST_HAS_FEATURE(feature) 0
#endif

namespace testsupport {

constexpr bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || QOVAN_TEST_HAS_FEATURE(address_sanitizer)
  return true;
#else
  return false;
#endif
}

constexpr bool UnderThreadSanitizer() {
#if defined(__SANITIZE_THREAD__) || QOVAN_TEST_HAS_FEATURE(thread_sanitizer)
  return true;
#else
  return false;
#endif
}

constexpr bool UnderSanitizer() { return UnderAddressSanitizer() || UnderThreadSanitizer(); }

// A sanitized build runs forked children and busy threads many times slower than a plain one,
// the more so on a loaded machine, so a limit that only stops a hung test grows by this much.
// For limits on work only, never for a time that a test measures.
constexpr int kSanitizerSlowdown = UnderSanitizer() ? 4 : 1;

constexpr std::chrono::milliseconds WorkLimit(std::chrono::milliseconds plainBuildLimit) {
  return plainBuildLimit * kSanitizerSlowdown;
}

// How long a test waits for what a fake server or loopback peer answers at once. The answer's way
// goes through the product's threads, sockets and event loops, which a loaded two-core machine
// can hold up for seconds. Only ever a bound on failure: never for a wait that must run out.
constexpr std::chrono::milliseconds kReplyLimit = WorkLimit(std::chrono::seconds(30));

// A sanitizer's own memory counts in the process's resident size: the address sanitizer's shadow,
// the redzones around every block and the quarantine that keeps freed blocks for a while; the
// thread sanitizer's shadow. A bound on resident memory grows by this much. Memory the pool's
// hooks count (bytes asked for) needs none of it.
constexpr long long kSanitizerMemoryGrowth = UnderSanitizer() ? 8 : 1;

constexpr long long ResidentBound(long long plainBuildBytes) { return plainBuildBytes * kSanitizerMemoryGrowth; }

}  // namespace testsupport
