#pragma once

#include <QString>

// Why an HTTP request gave no body.
struct HttpFailure
{
    enum class Kind {
        Status,         // the server answered with an error status
        Network,        // no answer: refused, reset, name not found, ...
        TimedOut,       // nothing moved for the transfer time-out
        TooLarge,       // the reply outgrew the client's reply limit; the transfer was cut off
        UnsupportedUrl  // not an http or https URL; nothing was sent
    };

    Kind kind = Kind::Network;
    int status = 0;   // the HTTP status for Kind::Status, else 0
    QString message;  // for logs: names the address without its query
};
