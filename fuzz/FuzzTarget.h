/*
 * Turns the block after QOVAN_FUZZ_TARGET(name) into a static function body, built one of two
 * ways. With QOVAN_FUZZ_ENTRY defined, LLVMFuzzerTestOneInput calls that body and always returns
 * 0. Otherwise a static bool's initializer passes the stringized name and the function to
 * registerFuzzTarget during static initialization, so the replay test can find it. In both forms
 * the macro ends with the function's declarator, so the user's braces become its body.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// QOVAN_FUZZ_TARGET(name) { ... data, size ... } defines a fuzz target. Built alone (fuzz_<name>)
// it is libFuzzer's entry point; in the replay test it registers under its name.
using FuzzTargetFunction = void (*)(const std::uint8_t* data, std::size_t size);

// Returns false when the name is already taken.
bool registerFuzzTarget(const char* name, FuzzTargetFunction function);

#ifdef QOVAN_FUZZ_ENTRY
// The forward declaration lets the entry point call a body that is only defined after it.
#define QOVAN_FUZZ_TARGET(name)                                                          \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size);                \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        fuzz_##name(data, size);                                                         \
        return 0;                                                                        \
    }                                                                                    \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
// The bool exists only so that the registration call runs as its initializer.
#define QOVAN_FUZZ_TARGET(name)                                                                     \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size);                           \
    [[maybe_unused]] static const bool fuzz_##name##_registered = registerFuzzTarget(#name, fuzz_##name); \
    static void fuzz_##name(const std::uint8_t* data, std::size_t size)
#endif
