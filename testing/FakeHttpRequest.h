#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One request as the FakeHttpServer received it.
struct FakeHttpRequest
{
    QByteArray method;
    QString path;   // as sent, still percent-encoded
    QString query;  // as sent, without "?"; empty when there was none
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The decoded value of one query item; empty when absent.
    QString queryValue(const QString& key) const;
};
