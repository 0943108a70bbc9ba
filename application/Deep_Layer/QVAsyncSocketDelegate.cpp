/*
 * Gives each socket event an empty body, so a delegate overrides only the events it needs.
 */
#include "Deep_Layer/QVAsyncSocketDelegate.h"

void QVAsyncSocketDelegate::socketDidConnect(QVAsyncSocket*, const QString&, quint16) {}

void QVAsyncSocketDelegate::socketDidWrite(QVAsyncSocket*, qint64) {}

void QVAsyncSocketDelegate::socketDidRead(QVAsyncSocket*, const QByteArray&, qint64) {}

void QVAsyncSocketDelegate::socketDidDisconnect(QVAsyncSocket*, const QString&) {}
