#pragma once

// Which sanitizer the test binary was built with, for the few tests whose subject a sanitizer
// changes (address-space caps, reads the pool's guard makes on purpose, a signal handler's own
// fixed stack). GCC names the sanitizers by macro, clang by feature.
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

}  // namespace testsupport
