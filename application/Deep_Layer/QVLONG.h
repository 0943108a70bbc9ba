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
    static QVLONG fromWord(std::uint32_t word)
    {
        QVLONG result;
        result.m_word = word;
        return result;
    }

    std::uint32_t word() const { return m_word; }
    // Inline: record tables convert millions of these.
    operator double() const
    {
        const double mantissa = m_word & kMantissaMask;
        const double scale = kScales[power()];
        const double magnitude = (m_word & kDivideBit) ? mantissa / scale : mantissa * scale;
        return (m_word & kSignBit) ? -magnitude : magnitude;
    }

    bool IsNull() const { return m_word == kNullWord || m_word == kAllOnes; }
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
    static constexpr std::uint32_t kMantissaMask = 0x7FFFFFF;
    static constexpr std::uint32_t kSignBit = 0x08000000;
    static constexpr std::uint32_t kDivideBit = 0x80000000;
    static constexpr std::uint32_t kNullWord = 0x80000000;
    static constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
    static constexpr int kPowerShift = 28;
    static constexpr double kScales[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

    int power() const { return static_cast<int>((m_word >> kPowerShift) & 7); }
    int largerPower(const QVLONG& other) const;

    std::uint32_t m_word = 0;
};
