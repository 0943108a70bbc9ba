/*
 * get() wraps send(), drops the reply's content type and allows an empty success callback.
 */
#include "Platform/HttpClient.h"

void HttpClient::get(const QUrl& url, const QObject* context, Success onSuccess, Failure onFailure)
{
    send(Method::Get, url, QByteArray(), context,
         [onSuccess = std::move(onSuccess)](const QByteArray& body, const QByteArray&) {
             if (onSuccess)
                 onSuccess(body);
         },
         std::move(onFailure));
}
