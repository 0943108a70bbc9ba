#pragma once

#include "Public/Des.h"

#include <array>

namespace qvcrypto {

// Two-key triple DES (K1 = key bytes 0-7, K2 = bytes 8-15) applied in place to whole 8-byte
// blocks. Ready only once both K1 and K2 are known; until then the ciphers leave data untouched.
class CDes {
public:
    // Stored schedules in the order K1 enciphering, K2 deciphering, K1 deciphering, K2 enciphering.
    using Schedules = std::array<DesSchedule, 4>;

    explicit CDes(const unsigned char* key = nullptr, unsigned int keyLength = 0);
    virtual ~CDes();

    // Ignored without a key; a 16-byte key builds K1 and K2, an 8-byte key K1 only, others none.
    void InitKey(const unsigned char* key, unsigned int keyLength);
    bool isReady() const { return m_ready; }

    // E(K1) D(K2) E(K1) when enciphering, the inverse otherwise; bytes after the last whole block
    // stay as they are.
    void Packet3Des0(unsigned char* data, unsigned int length, bool encipher) const;
    // Kept for callers of the second packet variant, which transforms nothing.
    void Packet3Des1(unsigned char* data, unsigned int length, bool flag) const;

    void FuncB(const Schedules& schedules);
    void FuncC(Schedules& schedules) const;

private:
    void clear();

    unsigned char m_key[16] = {};
    unsigned int m_keyLength = 0;
    Schedules m_schedules{};
    bool m_ready = false;
};

} // namespace qvcrypto
