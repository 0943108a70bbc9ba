/*
 * Reads an even-length buffer as size/2 UTF-16 units, so 10 bytes give 5.
 */
#include "Deep_Layer/StuffXmlModel.h"

#include "Deep_Layer/MobileBufferReader.h"

StuffXmlModel::StuffXmlModel(QByteArrayView buffer)
{
    if (buffer.size() % 2 == 0)
        m_content = MobileBufferReader(buffer).utf16(buffer.size() / 2).value_or(QString());
}
