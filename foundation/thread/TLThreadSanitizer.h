#pragma once

// Defines PENDREL_THREAD_SANITIZER in a build under the thread sanitizer, whose timed-lock
// interception the locks work around. GCC names it by macro, clang by feature.
#if defined(__SANITIZE_THREAD__)
#define PENDREL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PENDREL_THREAD_SANITIZER 1
#endif
#endif
