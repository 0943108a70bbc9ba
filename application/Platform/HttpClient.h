#pragma once

#include "Platform/HttpFailure.h"

#include <QByteArray>

#include <functional>

class QObject;
class QUrl;

// Fetches web resources (JSON, XML, images) over HTTP, and posts forms.
//
// Contract: get() and send() may be called from any thread and return at once. Exactly one of
// the two callbacks runs later, on the thread that owns the client (the GUI thread),
// never inside the call. When a non-null context object is destroyed first, the request
// is dropped and neither callback runs. Nothing the client logs or reports holds a
// URL's query. Only http and https URLs are fetched.
// Code takes an HttpClient* that defaults to sharedInstance(); tests point a
// NetworkHttpClient at the loopback FakeHttpServer, or hand in a client of their own.
class HttpClient
{
public:
    enum class Method { Get, Post };

    using Success = std::function<void(const QByteArray& body)>;
    // contentType: the reply's Content-Type header as sent ("text/html; charset=utf-8"), empty
    // when there was none.
    using TypedSuccess = std::function<void(const QByteArray& body, const QByteArray& contentType)>;
    using Failure = std::function<void(const HttpFailure& failure)>;

    virtual ~HttpClient() = default;

    // A GET whose success hears the body alone.
    void get(const QUrl& url, const QObject* context, Success onSuccess, Failure onFailure);
    // A GET, or a POST whose body is formBody, sent as "application/x-www-form-urlencoded".
    // A GET sends no body.
    virtual void send(Method method, const QUrl& url, const QByteArray& formBody, const QObject* context,
                      TypedSuccess onSuccess, Failure onFailure) = 0;

    // A NetworkHttpClient with the default time-out, living on the GUI thread; never
    // destroyed.
    static HttpClient& sharedInstance();
};
