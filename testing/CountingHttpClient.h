#pragma once

#include "Platform/HttpClient.h"

// Passes every request on to another client and counts the answers it has handed back, so
// that a test can wait until a failed or ignored reply has been dealt with.
class CountingHttpClient final : public HttpClient
{
public:
    explicit CountingHttpClient(HttpClient& inner);

    void send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
              TypedSuccess onSuccess, Failure onFailure) override;

    int requested() const { return m_requested; }
    // Counted after the callback has run.
    int succeeded() const { return m_succeeded; }
    int failed() const { return m_failed; }
    int finished() const { return m_succeeded + m_failed; }

private:
    HttpClient& m_inner;
    int m_requested = 0;
    int m_succeeded = 0;
    int m_failed = 0;
};
