#pragma once

#include <QString>
#include <QtGlobal>

#include <initializer_list>

// A small seeded generator the fake market draws from: the same seed gives the same numbers on
// every machine, which the standard distributions do not promise.
class FakeRandom
{
public:
    explicit FakeRandom(quint64 seed) : m_state(seed) {}
    // One stream of numbers for a combination of parts (seed, instrument, day, purpose).
    static FakeRandom of(std::initializer_list<quint64> parts);
    static quint64 hashOf(const QString& text);

    quint64 next();
    // In [0, 1).
    double uniform();
    // Standard normal.
    double normal();

private:
    quint64 m_state;
};
