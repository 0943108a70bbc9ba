/*
 * Checks that the head in m_head is packed version 3, unpacks the records through PCQvZip::UnZip
 * with the head's sizes, and writes them plus four zero bytes to out only on success.
 */
#include "Deep_Layer/CUnzip.h"

#include "Deep_Layer/PCQvZip.h"

namespace {
constexpr int kPackedVersion = 3;
constexpr qsizetype kTrailer = 4;
}

bool CUnzip::UnZip(QByteArrayView file, QByteArray* out)
{
    if (!out || !m_head.CopyFromMem(file) || !m_head.IsVer(kPackedVersion, -1))
        return false;
    auto records = PCQvZip::UnZip(file, m_head.recordLength(), m_head.recordCount(), m_head.headLength());
    if (!records)
        return false;
    records->append(kTrailer, '\0');
    *out = std::move(*records);
    return true;
}
