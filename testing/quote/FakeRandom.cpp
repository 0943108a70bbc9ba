/*
 * Deterministic 64-bit generator: of() folds each part through the bit mixer into a seed, next()
 * steps the state by a fixed constant and mixes it, and uniform() and normal() map those words to
 * doubles.
 */
#include "quote/FakeRandom.h"

#include <cmath>
#include <numbers>

namespace {
quint64 mixed(quint64 value)
{
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}
}

FakeRandom FakeRandom::of(std::initializer_list<quint64> parts)
{
    quint64 state = 0x9e3779b97f4a7c15ULL;
    for (const quint64 part : parts)
        state = mixed(state ^ mixed(part + 0x9e3779b97f4a7c15ULL));
    return FakeRandom(state);
}

quint64 FakeRandom::hashOf(const QString& text)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    return hash;
}

quint64 FakeRandom::next()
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
    // 1 - uniform() lies in (0, 1], so the log never sees zero.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
    return radius * std::cos(2.0 * std::numbers::pi * uniform());
}
