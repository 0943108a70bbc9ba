#pragma once

#include "Deep_Layer/QVDecompressor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// Cuts quote frames out of a byte stream: four 0xFD, the payload length as 8 hex characters,
// one zero byte, the payload. Bytes that may still begin a marker or a head wait for the next
// read; only bytes that cannot belong to a frame are dropped. In a run of more than four 0xFD
// the marker is the last four. Each byte is scanned once and moved at most once.
// A head declaring more than kMaxPayload bytes is refused: the stream cannot be trusted past it,
// so the cutter drops what it holds and takes nothing more until clear().
class QVFrameCutter
{
public:
    // No reply may be larger than what the decompressor gives.
    static constexpr qint64 kMaxPayload = QVDecompressor::kMaxOutput;

    // Appends the bytes and returns every payload they complete, in order, up to a refused head.
    QList<QByteArray> feed(QByteArrayView bytes);
    // A head declared more than kMaxPayload bytes.
    bool refused() const { return m_refused; }
    void clear();
    // Bytes kept for a frame not yet complete.
    qsizetype pendingBytes() const { return m_buffer.size() - m_cursor; }

private:
    bool takeFrame(QList<QByteArray>* payloads);
    qsizetype skipToRunOfMarkers();
    static qint64 readLength(const char* field);
    void compact();

    QByteArray m_buffer;
    qsizetype m_cursor = 0;
    bool m_refused = false;
};
