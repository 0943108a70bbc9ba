#pragma once

#include <QByteArray>

// A canned answer of the FakeHttpServer.
struct FakeHttpResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
};
