# Sanitizer build of every target (the libraries, the application, the tests and the fakes):
#   cmake -S . -B build-asan -DQOVAN_SANITIZER=address   (AddressSanitizer + UndefinedBehaviorSanitizer)
#   cmake -S . -B build-tsan -DQOVAN_SANITIZER=thread    (ThreadSanitizer)
# The tests then run with the options and suppressions of cmake/sanitizer/.
# A fuzzing build (-DQOVAN_BUILD_FUZZERS=ON with clang) is always an address build.
set(QOVAN_SANITIZER "" CACHE STRING "Sanitizer of every target: empty, address or thread")
set_property(CACHE QOVAN_SANITIZER PROPERTY STRINGS "" address thread)
if(QOVAN_FUZZING)
  set(QOVAN_SANITIZER address)
endif()

if(QOVAN_SANITIZER STREQUAL "address")
  set(QOVAN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(QOVAN_SANITIZER STREQUAL "thread")
  set(QOVAN_SANITIZER_FLAGS -fsanitize=thread)
elseif(NOT QOVAN_SANITIZER STREQUAL "")
  message(FATAL_ERROR "QOVAN_SANITIZER must be empty, address or thread")
endif()
add_compile_options(${QOVAN_SANITIZER_FLAGS})
add_link_options(${QOVAN_SANITIZER_FLAGS})

# The foundation's pool hands every block to the system heap (mem/BlockFormat.h), so that
# AddressSanitizer sees inside what would be pool chunks. On by default in an address build, off
# in every other.
if(QOVAN_SANITIZER STREQUAL "address")
  set(QOVAN_POOL_USES_MALLOC_DEFAULT ON)
else()
  set(QOVAN_POOL_USES_MALLOC_DEFAULT OFF)
endif()
option(QOVAN_POOL_USES_MALLOC "The foundation's pool allocates every block from the system heap" ${QOVAN_POOL_USES_MALLOC_DEFAULT})
if(QOVAN_POOL_USES_MALLOC)
  add_compile_definitions(PENDREL_POOL_USES_MALLOC)
endif()

# What the tests run with under the sanitizer (qovan_add_suite_tests). A thread ended by
# cancellation leaves its frames poisoned, and the runtime's teardown of its alternate signal
# stack then reports a write of its own: the tests run without that stack.
# Leaks inside system libraries are suppressed by cmake/sanitizer/lsan.supp. The suites of
# cmake/sanitizer/web-engine-suites.txt run without the new/delete size check, and keep only the
# allocating frame of a heap stack, so that the web engine's line there matches only what the
# engine allocated itself (lsan.supp says why). Under the thread sanitizer, the children the IPC
# tests fork from a threaded test process may start threads of their own.
set(QOVAN_SANITIZER_TEST_ENVIRONMENT "")
set(QOVAN_SANITIZER_WEB_ENGINE_SUITES "")
if(QOVAN_SANITIZER STREQUAL "address")
  set(QOVAN_SANITIZER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=use_sigaltstack=0"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/sanitizer/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1")
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/sanitizer/web-engine-suites.txt
    QOVAN_SANITIZER_WEB_ENGINE_SUITES REGEX "^[^#]")
elseif(QOVAN_SANITIZER STREQUAL "thread")
  set(QOVAN_SANITIZER_TEST_ENVIRONMENT
    "TSAN_OPTIONS=die_after_fork=0")
endif()
