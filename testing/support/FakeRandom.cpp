#include "support/FakeRandom.h"

#include <cmath>
#include <numbers>

namespace {
std::uint64_t mixed(std::uint64_t value)
{
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}
}

FakeRandom FakeRandom::of(std::initializer_list<std::uint64_t> parts)
{
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (const std::uint64_t part : parts)
        state = mixed(state ^ mixed(part + 0x9e3779b97f4a7c15ULL));
    return FakeRandom(state);
}

std::uint64_t FakeRandom::hashOf(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

std::uint64_t FakeRandom::next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return mixed(m_state);
}

double FakeRandom::uniform()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double FakeRandom::normal()
{
    const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
    return radius * std::cos(2.0 * std::numbers::pi * uniform());
}
