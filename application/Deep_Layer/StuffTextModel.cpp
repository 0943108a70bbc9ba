/*
 * Reads title, content and an optional text id in that order; the first missing part stops the
 * parse and leaves it and the rest at their defaults.
 */
#include "Deep_Layer/StuffTextModel.h"

#include "Deep_Layer/MobileBufferReader.h"

StuffTextModel::StuffTextModel(QByteArrayView buffer)
{
    MobileBufferReader reader(buffer);
    if (buffer.size() < 2)
        return;
    const auto titleLength = reader.u16();
    const auto title = reader.utf16(*titleLength);
    if (!title)
        return;
    m_title = *title;
    const auto contentLength = reader.u16();
    const auto content = contentLength ? reader.utf16(*contentLength) : std::nullopt;
    if (!content)
        return;
    m_content = *content;
    const auto flag = reader.u16();
    // No flag, a flag of 0 or a missing i32 leaves textId at 0.
    if (!flag || *flag == 0)
        return;
    m_textId = reader.i32().value_or(0);
}
