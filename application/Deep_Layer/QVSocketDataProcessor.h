#pragma once

#include <QByteArray>

// Takes the bytes the quote connection reads. isFirst marks the first read after a connect.
class QVSocketDataProcessor
{
public:
    virtual ~QVSocketDataProcessor() = default;
    // False when the stream can no longer be trusted (a refused frame): the connection must close.
    virtual bool process(const QByteArray& bytes, bool isFirst) = 0;
};
