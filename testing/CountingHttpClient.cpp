#include "CountingHttpClient.h"

CountingHttpClient::CountingHttpClient(HttpClient& inner)
    : m_inner(inner)
{
}

void CountingHttpClient::get(const QUrl& url, const QObject* context, Success onSuccess, Failure onFailure)
{
    ++m_requested;
    m_inner.get(
        url, context,
        [this, onSuccess = std::move(onSuccess)](const QByteArray& body) {
            onSuccess(body);
            ++m_succeeded;
        },
        [this, onFailure = std::move(onFailure)](const HttpFailure& failure) {
            onFailure(failure);
            ++m_failed;
        });
}
