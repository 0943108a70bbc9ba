#pragma once

#include <QByteArray>

// Takes the bytes the quote connection reads. isFirst marks the first read after a connect.
class QVSocketDataProcessor
{
public:
    virtual ~QVSocketDataProcessor() = default;
    virtual void process(const QByteArray& bytes, bool isFirst) = 0;
};
