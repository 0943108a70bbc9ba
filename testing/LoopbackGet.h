#pragma once

#include <QByteArray>

// The whole answer (status line, headers, body) of "GET <target>" to the loopback server on the
// port, read until the server closes the connection.
QByteArray loopbackGet(quint16 port, const QByteArray& target);
// The body of a whole answer.
QByteArray answerBody(const QByteArray& answer);
