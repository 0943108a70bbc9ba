#pragma once

#include "Platform/HttpFailure.h"

#include <QByteArray>

#include <functional>

class QObject;
class QUrl;

// Fetches web resources (JSON, XML, images) over HTTP.
//
// Contract: get() may be called from any thread and returns at once. Exactly one of
// the two callbacks runs later, on the thread that owns the client (the GUI thread),
// never inside get(). When a non-null context object is destroyed first, the request
// is dropped and neither callback runs. Nothing the client logs or reports holds a
// URL's query. Only http and https URLs are fetched.
// Code takes an HttpClient* that defaults to sharedInstance(); tests point a
// NetworkHttpClient at the loopback FakeHttpServer, or hand in a client of their own.
class HttpClient
{
public:
    using Success = std::function<void(const QByteArray& body)>;
    using Failure = std::function<void(const HttpFailure& failure)>;

    virtual ~HttpClient() = default;

    virtual void get(const QUrl& url, const QObject* context, Success onSuccess, Failure onFailure) = 0;

    // A NetworkHttpClient with the default time-out, living on the GUI thread; never
    // destroyed.
    static HttpClient& sharedInstance();
};
