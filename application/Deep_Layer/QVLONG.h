#pragma once

#include <cstdint>

// Packed 32-bit decimal of quote records: bits 0-26 mantissa, bit 27 sign, bits 28-30 power p,
// bit 31 set = divide by 10^p, clear = multiply by 10^p. 0x80000000 and 0xFFFFFFFF mean no value.
// A plain value type; copying copies the word.
class QVLONG
{
public:
    QVLONG() = default;
    QVLONG(double value, int decimals);
    static QVLONG fromWord(std::uint32_t word);

    std::uint32_t word() const { return m_word; }
    operator double() const;

    bool IsNull() const;
    void SetNull();
    void Empty();
    // Packs value with the given decimals; a value too large for 27 bits loses digits.
    void SetData(double value, int decimals);

    QVLONG& operator=(long long value);
    QVLONG& operator+=(long long value);
    QVLONG& operator+=(const QVLONG& other);
    QVLONG operator+(const QVLONG& other) const;
    QVLONG operator-(const QVLONG& other) const;
    QVLONG operator*(const QVLONG& other) const;
    QVLONG operator/(const QVLONG& other) const;

private:
    int power() const;
    int largerPower(const QVLONG& other) const;

    std::uint32_t m_word = 0;
};
