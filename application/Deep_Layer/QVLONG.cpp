/*
 * Packs doubles into the 32-bit word. All arithmetic unpacks both sides to double, computes the
 * result and packs it again. The result keeps the larger of the two stored powers.
 */
#include "Deep_Layer/QVLONG.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMaxMantissa = 134217727.0;
}

QVLONG::QVLONG(double value, int decimals) { SetData(value, decimals); }

void QVLONG::SetNull() { m_word = kNullWord; }

void QVLONG::Empty() { m_word = 0; }

void QVLONG::SetData(double value, int decimals)
{
    // The word is reset first, so a sign or power left from an earlier value never carries over.
    m_word = 0;
    // Infinity would never leave the scaling loop; a quotient by zero is no value.
    if (!std::isfinite(value)) {
        SetNull();
        return;
    }
    // Zero and negative decimals both leave the word at 0.
    if (value == 0 || decimals < 0)
        return;
    if (value < 0) {
        m_word |= kSignBit;
        value = -value;
    }
    if (decimals >= 1 && decimals <= 7)
        value *= kScales[decimals];
    // Adds one half so the truncation below rounds. For example, 12.345 with 2 decimals gives
    // 1234.5 + 0.5 = 1235, stored as 1235 / 10^2 = 12.35.
    value += 0.5;
    // 134217727 is the 27-bit mantissa limit. For 200000000 with 0 decimals, one division gives
    // 20000000.05 and decimals -1, which is stored as 20000000 * 10^1.
    while (value > kMaxMantissa) {
        value /= 10;
        --decimals;
    }
    if (decimals < -7 || decimals > 7)
        return;
    // Only the size of decimals goes into the power bits. Its sign is carried by the divide bit:
    // set for positive decimals, clear for zero or negative.
    m_word |= (static_cast<std::uint32_t>(std::abs(decimals)) & 7) << kPowerShift;
    m_word |= static_cast<std::uint32_t>(value) & kMantissaMask;
    if (decimals > 0)
        m_word |= kDivideBit;
}

QVLONG& QVLONG::operator=(long long value)
{
    SetData(static_cast<double>(value), 0);
    return *this;
}

QVLONG& QVLONG::operator+=(long long value)
{
    // The integer sum keeps this value's own power.
    SetData(double(*this) + static_cast<double>(value), power());
    return *this;
}

QVLONG& QVLONG::operator+=(const QVLONG& other)
{
    SetData(double(*this) + double(other), largerPower(other));
    return *this;
}

QVLONG QVLONG::operator+(const QVLONG& other) const
{
    return QVLONG(double(*this) + double(other), largerPower(other));
}

QVLONG QVLONG::operator-(const QVLONG& other) const
{
    return QVLONG(double(*this) - double(other), largerPower(other));
}

QVLONG QVLONG::operator*(const QVLONG& other) const
{
    return QVLONG(double(*this) * double(other), largerPower(other));
}

QVLONG QVLONG::operator/(const QVLONG& other) const
{
    return QVLONG(double(*this) / double(other), largerPower(other));
}

int QVLONG::largerPower(const QVLONG& other) const { return std::max(power(), other.power()); }
