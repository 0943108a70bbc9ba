#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// A small seeded generator the simulated market draws from: the same seed gives the same numbers
// on every machine, which the standard distributions do not promise.
class FakeRandom
{
public:
    explicit FakeRandom(std::uint64_t seed) : m_state(seed) {}
    // One stream of numbers for a combination of parts (seed, instrument, day, purpose).
    static FakeRandom of(std::initializer_list<std::uint64_t> parts);
    // Of a stock key (ASCII).
    static std::uint64_t hashOf(std::string_view text);

    std::uint64_t next();
    // In [0, 1).
    double uniform();
    // Standard normal.
    double normal();

private:
    std::uint64_t m_state;
};
