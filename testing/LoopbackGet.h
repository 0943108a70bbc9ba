#pragma once

#include <QByteArray>
#include <QList>

// All the loopback server on the port sends back to the pieces, written one after another, read
// until it closes the connection; empty when it cannot be reached.
QByteArray loopbackExchange(quint16 port, const QList<QByteArray>& pieces);
// The whole answer (status line, headers, body) of "GET <target>".
QByteArray loopbackGet(quint16 port, const QByteArray& target);
// The body of a whole answer.
QByteArray answerBody(const QByteArray& answer);
