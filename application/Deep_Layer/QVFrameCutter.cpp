#include "Deep_Layer/QVFrameCutter.h"

#include <algorithm>
#include <utility>

namespace {
constexpr char kMarkerByte = char(0xFD);
constexpr qsizetype kMarkerSize = 4;
constexpr qsizetype kLengthSize = 8;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}

QList<QByteArray> QVFrameCutter::feed(QByteArrayView bytes)
{
    QList<QByteArray> payloads;
    if (m_refused)
        return payloads;
    m_buffer.append(bytes);
    while (takeFrame(&payloads)) {
    }
    if (m_refused) {
        m_buffer.clear();
        m_cursor = 0;
    } else {
        compact();
    }
    return payloads;
}

void QVFrameCutter::clear()
{
    m_buffer.clear();
    m_cursor = 0;
    m_refused = false;
}

bool QVFrameCutter::takeFrame(QList<QByteArray>* payloads)
{
    const qsizetype head = skipToRunOfMarkers();
    if (head < 0)
        return false;
    const qsizetype size = m_buffer.size();
    if (size - head < kLengthSize + 1)
        return false;
    const qint64 length = readLength(m_buffer.constData() + head);
    if (length > kMaxPayload) {
        m_refused = true;
        return false;
    }
    const qsizetype payload = head + kLengthSize + 1;
    if (size - payload < length)
        return false;
    if (size - payload > length) {
        payloads->append(m_buffer.mid(payload, length));
        m_cursor = payload + length;
        return true;
    }
    // The frame that ends the buffer takes it: dropping the bytes before its payload moves none.
    QByteArray last = std::exchange(m_buffer, QByteArray());
    last.remove(0, payload);
    payloads->append(std::move(last));
    m_cursor = 0;
    return true;
}

// Moves the cursor to the last four 0xFD of the next run of at least four that a head follows,
// and returns where that head starts; -1 when the buffer holds no such run yet. A trailing run
// keeps its last four bytes, which may still begin a marker.
qsizetype QVFrameCutter::skipToRunOfMarkers()
{
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    qsizetype index = m_cursor;
    for (;;) {
        while (index < size && data[index] != kMarkerByte)
            ++index;
        const qsizetype runStart = index;
        while (index < size && data[index] == kMarkerByte)
            ++index;
        if (index == size) {
            m_cursor = std::max(runStart, size - kMarkerSize);
            return -1;
        }
        if (index - runStart >= kMarkerSize) {
            m_cursor = index - kMarkerSize;
            return index;
        }
    }
}

// Leading blanks are skipped and reading stops at the first byte that is not a hex digit.
qint64 QVFrameCutter::readLength(const char* field)
{
    qsizetype index = 0;
    while (index < kLengthSize && isBlank(field[index]))
        ++index;
    qint64 length = 0;
    for (; index < kLengthSize && hexDigit(field[index]) >= 0; ++index)
        length = length * 16 + hexDigit(field[index]);
    return length;
}

void QVFrameCutter::compact()
{
    if (m_cursor == m_buffer.size())
        m_buffer.clear();
    else
        m_buffer.remove(0, m_cursor);
    m_cursor = 0;
}
