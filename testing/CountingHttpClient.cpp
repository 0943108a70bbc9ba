/*
 * Forwards each request to the wrapped client and counts it on sending; each answer is counted
 * only once the caller's callback has returned.
 */
#include "CountingHttpClient.h"

CountingHttpClient::CountingHttpClient(HttpClient& inner)
    : m_inner(inner)
{
}

void CountingHttpClient::send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
                              TypedSuccess onSuccess, Failure onFailure)
{
    ++m_requested;
    // The success and failure counts rise after the caller's callback runs, so a test that sees a
    // count rise knows that reply was fully handled.
    m_inner.send(
        method, url, formBody, context,
        [this, onSuccess = std::move(onSuccess)](const QByteArray& body, const QByteArray& contentType) {
            onSuccess(body, contentType);
            ++m_succeeded;
        },
        [this, onFailure = std::move(onFailure)](const HttpFailure& failure) {
            onFailure(failure);
            ++m_failed;
        });
}
