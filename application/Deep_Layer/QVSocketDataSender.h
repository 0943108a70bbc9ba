#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Turns what the quote connection writes into frame bytes.
class QVSocketDataSender
{
public:
    virtual ~QVSocketDataSender() = default;
    // A request text, sent as UTF-8.
    virtual QByteArray createDataWithText(const QString& text) = 0;
    // The login packet written first after a connect, bytes unchanged.
    virtual QByteArray createDataWithInitData(const QByteArray& data) = 0;
    // A mobile-protocol request: a mobile head and the text as UTF-16; may be empty (nothing to send).
    virtual QByteArray createDataWithText(const QString& text, quint32 frameId, quint32 type) = 0;
};
