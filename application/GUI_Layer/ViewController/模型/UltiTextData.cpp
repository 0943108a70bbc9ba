/*
 * Reads the news-tree head from the front of a buffer.
 */
#include "UltiTextData.h"

#include <QStringDecoder>
#include <QtEndian>

bool UltiTextData::initWithBuffer(QByteArrayView buffer)
{
    if (buffer.size() < HeadSize)
        return false;
    // Bytes 0–29 are the name, 30–31 the language and 32–33 the count. Bytes 34–35 are not read,
    // and the item size stays 0.
    m_sourceName = QStringDecoder("GB18030").decode(buffer.first(30));
    m_langID = qFromLittleEndian<quint16>(buffer.data() + 30);
    m_itemCount = qFromLittleEndian<quint16>(buffer.data() + 32);
    m_itemSize = 0;
    m_item.clear();
    return true;
}
