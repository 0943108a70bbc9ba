#pragma once

#include "Deep_Layer/MacDataServiceTransport.h"

#include <memory>

// A quote transport that counts the connects asked of the one it wraps, so a test can wait for
// an attempt to start before it moves the clock on.
class CountingQuoteTransport : public MacDataServiceTransport
{
public:
    explicit CountingQuoteTransport(std::unique_ptr<MacDataServiceTransport> inner);

    void attach(QVAsyncSocketDelegate* events, QuoteReplySink* replies) override;
    void connectToHost(const QString& host, quint16 port, double timeoutSeconds) override;
    void writeInitData(const QByteArray& data, double timeoutSeconds, qint64 tag) override;
    void writeTextData(const QString& text, double timeoutSeconds, qint64 tag) override;
    void disConnect() override;
    bool isDisConnected() const override;

    int connects() const { return m_connects; }

private:
    std::unique_ptr<MacDataServiceTransport> m_inner;
    int m_connects = 0;
};
