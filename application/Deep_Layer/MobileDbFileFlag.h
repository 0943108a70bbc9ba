#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// The head of a mobile DB file, held with the whole file: 6-byte tag ("tb" table or "cv" curve,
// then the version as digit, point, digit), u32 record count, u32 unread, i32 first index,
// u16 head length (the records start there), u16 record length, u16 field count W, then W
// field descriptors of u16 id-and-type, u8 width, u8 unread.
class MobileDbFileFlag
{
public:
    static constexpr qsizetype MinimumSize = 28;
    static constexpr qsizetype DescriptorsAt = 24;
    enum FileType { Unknown = 0, Table = 1, Curve = 2 };

    // Copies a whole file of at least 28 bytes; shorter input copies nothing and answers false.
    bool CopyFromMem(QByteArrayView bytes);
    // minor -1: the tag begins "cv<major>." or "tb<major>."; else the tag is "cv<major>.<minor>".
    bool IsVer(int major, int minor) const;
    int GetDbFileType() const;

    const QByteArray& data() const { return m_data; }
    std::uint32_t recordCount() const;
    std::int32_t firstIndex() const;
    std::uint16_t headLength() const;
    std::uint16_t recordLength() const;
    std::uint16_t fieldCount() const;

private:
    QByteArray m_data;
};
