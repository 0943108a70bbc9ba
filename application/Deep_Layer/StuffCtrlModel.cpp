/*
 * Parses a control reply into four parallel lists, and stops at the first item that fails or
 * cannot fit.
 */
#include "Deep_Layer/StuffCtrlModel.h"

#include "Deep_Layer/MobileBufferReader.h"

namespace {
constexpr qsizetype kItemsFrom = 11;
constexpr qint64 kShortestItem = 9;
}

StuffCtrlModel::StuffCtrlModel(QByteArrayView buffer)
{
    if (buffer.size() < 2)
        return;
    MobileBufferReader reader(buffer);
    m_count = *reader.i8();
    m_focus = *reader.i8();
    // A count below 1 or a buffer under kItemsFrom bytes leaves the lists empty, though count and
    // focus stay set.
    if (m_count < 1 || buffer.size() < kItemsFrom)
        return;
    for (int item = 0; item < m_count; ++item) {
        // Fewer than kShortestItem bytes left ends the loop, so the lists may hold fewer than
        // count items.
        if (!readItem(reader) || !reader.fits(kShortestItem))
            return;
    }
}

bool StuffCtrlModel::readItem(MobileBufferReader& reader)
{
    const qsizetype start = reader.offset();
    const auto id = reader.u16();
    const auto type = reader.u32();
    const auto color = reader.i8();
    const auto length = reader.u16();
    const auto text = length ? reader.utf16(*length) : std::nullopt;
    if (!id || !type || !color || !text) {
        // A failed item is rewound and adds nothing, which keeps the four lists equal in length.
        reader.seek(start);
        return false;
    }
    m_arrCtrlId.append(*id);
    m_arrCtrlType.append(*type);
    m_arrCtrlColor.append(*color);
    m_arrCtrlText.append(*text);
    return true;
}
