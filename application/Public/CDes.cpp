/*
 * Keeps a copy of up to 16 key bytes with precomputed DES schedules for two-key triple DES, and
 * wipes both when a new key is accepted or the object is destroyed; only a 16-byte key marks the
 * object ready.
 */
#include "Public/CDes.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>

namespace qvcrypto {
namespace {

enum ScheduleIndex { K1Encipher, K2Decipher, K1Decipher, K2Encipher };

} // namespace

CDes::CDes(const unsigned char* key, unsigned int keyLength) { InitKey(key, keyLength); }

CDes::~CDes() { clear(); }

void CDes::clear()
{
    OPENSSL_cleanse(m_key, sizeof m_key);
    OPENSSL_cleanse(m_schedules.data(), sizeof m_schedules);
    m_keyLength = 0;
    m_ready = false;
}

void CDes::InitKey(const unsigned char* key, unsigned int keyLength)
{
    if (key == nullptr || keyLength == 0)
        return;
    // The old key and schedules are wiped first, so a rejected length leaves the object not ready;
    // a 24-byte key, for example, keeps 16 bytes but builds no schedule.
    clear();
    m_keyLength = std::min<unsigned int>(keyLength, sizeof m_key);
    std::memcpy(m_key, key, m_keyLength);
    if (keyLength != 8 && keyLength != 16)
        return;
    m_schedules[K1Encipher] = desKeySchedule(m_key, false);
    m_schedules[K1Decipher] = desKeySchedule(m_key, true);
    if (keyLength == 8)
        return;
    m_schedules[K2Decipher] = desKeySchedule(m_key + 8, true);
    m_schedules[K2Encipher] = desKeySchedule(m_key + 8, false);
    m_ready = true;
}

void CDes::Packet3Des0(unsigned char* data, unsigned int length, bool encipher) const
{
    if (!m_ready || data == nullptr)
        return;
    const DesSchedule& outer = m_schedules[encipher ? K1Encipher : K1Decipher];
    const DesSchedule& inner = m_schedules[encipher ? K2Decipher : K2Encipher];
    // Example: a length of 20 transforms the blocks at offsets 0 and 8 and leaves bytes 16 to 19
    // as they are.
    for (unsigned int offset = 0; offset + 8 <= length; offset += 8) {
        const std::uint64_t block = desLoadBlock(data + offset);
        desStoreBlock(desCryptBlock(desCryptBlock(desCryptBlock(block, outer), inner), outer), data + offset);
    }
}

void CDes::Packet3Des1(unsigned char*, unsigned int, bool) const {}

void CDes::FuncB(const Schedules& schedules)
{
    // Installs the schedules directly, which marks the object ready without any key bytes.
    m_schedules = schedules;
    m_ready = true;
}

void CDes::FuncC(Schedules& schedules) const { schedules = m_schedules; }

} // namespace qvcrypto
