#pragma once

// Which sanitizer the test binary was built with, for the few tests whose subject a sanitizer
// changes (address-space caps, reads the pool's guard makes on purpose, a signal handler's own
// fixed stack).
namespace testsupport {

constexpr bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

constexpr bool UnderThreadSanitizer() {
#if defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

constexpr bool UnderSanitizer() { return UnderAddressSanitizer() || UnderThreadSanitizer(); }

}  // namespace testsupport
