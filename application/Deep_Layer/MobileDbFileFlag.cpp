/*
 * Keeps a copy of the whole DB file and answers questions about its head by reading fixed offsets
 * on demand. Every numeric accessor goes through readAt, so a flag that never accepted a file
 * reports zero counts and the Unknown type. The tag checks look only at the first six bytes.
 */
#include "Deep_Layer/MobileDbFileFlag.h"

#include <QtEndian>

namespace {
template <typename T>
T readAt(const QByteArray& data, qsizetype offset)
{
    // A field running past the data reads as 0 instead of failing.
    return data.size() >= offset + qsizetype(sizeof(T)) ? qFromLittleEndian<T>(data.constData() + offset) : T(0);
}
}

bool MobileDbFileFlag::CopyFromMem(QByteArrayView bytes)
{
    if (bytes.size() < MinimumSize)
        return false;
    m_data = bytes.toByteArray();
    return true;
}

bool MobileDbFileFlag::IsVer(int major, int minor) const
{
    // Only single-digit versions are accepted. A file under 28 bytes answers false.
    if (major < 1 || major > 9 || minor < -1 || minor > 9 || m_data.size() < MinimumSize)
        return false;
    const QByteArray tag = m_data.left(6);
    const QByteArray digit = QByteArray::number(major);
    if (minor == -1)
        return tag.left(4) == "cv" + digit + "." || tag.left(4) == "tb" + digit + ".";
    // The first five bytes must be exactly "cv<major>.<minor>" and the sixth must be NUL, so with
    // an explicit minor only curve tags can match.
    return tag.left(5) == "cv" + digit + "." + QByteArray::number(minor) && tag.at(5) == '\0';
}

int MobileDbFileFlag::GetDbFileType() const
{
    if (m_data.startsWith("cv"))
        return Curve;
    if (m_data.startsWith("tb"))
        return Table;
    return Unknown;
}

std::uint32_t MobileDbFileFlag::recordCount() const { return readAt<quint32>(m_data, 6); }
std::int32_t MobileDbFileFlag::firstIndex() const { return readAt<qint32>(m_data, 14); }
std::uint16_t MobileDbFileFlag::headLength() const { return readAt<quint16>(m_data, 18); }
std::uint16_t MobileDbFileFlag::recordLength() const { return readAt<quint16>(m_data, 20); }
std::uint16_t MobileDbFileFlag::fieldCount() const { return readAt<quint16>(m_data, 22); }
