#pragma once

#include "SessionScript.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class FakeQuoteServer;

// Runs a quote session test on a SessionScript: its verbs (advance, client) and the fake quote
// server's. "advance D" moves the client's clock once the client has read all the server sent.
//
//   connect                        wait for the client's next connection
//   expect login                   wait for a login packet on a connection since then
//   send login-reply [code=C]      the verify reply: "VerifyCode=C" (0 and the server time when
//                                  no code is given)
//   expect request K=V ...         the next request not yet expected carries these fields
//   send reply [bytes=N]           the held replies of the last expected request (the first N bytes)
//   send malformed-reply           under the last expected request's instance, a reply whose head
//                                  declares a body longer than its frame
//   send inflating-reply           ... a zlib reply that inflates past the client's limit
//   send orphan-reply instance=N   a text reply under an instance nobody asked with
//   send init                      the server's initialisation text under instance 10100
//   send raw HEX                   bytes as they stand
//   push KEY ... [fields=F,...]    the rows of the stock keys under instance 0, packet type 10001
//   drop                           close every connection
//   drop mid-reply [bytes=N]       the first N bytes of the last expected request's replies, then
//                                  close (half of them by default)
//   drop mid-frame KEY [bytes=N]   the first N bytes of a push of KEY's row, then close
//   kill                           stop listening and close every connection
//   restart                        listen again on the same port
//   expect closed                  the client closes its connection
//   expect no request within D     advance D; a marker the client then writes must be the next
//                                  request read
//   expect subscriptions {K,...}   the stock keys the client's connection's requests leave subscribed
//   expect subscriptions as before the same keys as the client's last connection before this
//                                  one whose login was answered, each subscribed exactly once
//
// The server holds its replies (setRepliesHeld) while a script runs. Before the client's clock
// moves, a marker round trip (a request the server answers at once) shows that the client has
// read everything sent before (nothing is, before its login is answered), or, with its
// connection closed, that the client has seen it close or is connecting again; markers are left
// out of "expect request". Waits end on the fake's own counters or the client's checks, bounded
// for loopback I/O; nothing sleeps, and time on the client side moves only through advance.
class QuoteSessionScript
{
public:
    struct Client
    {
        std::function<void(std::chrono::milliseconds)> advance;
        // Writes a request text on the quote link under the instance, with a requester that
        // notes the replies to it; markerAnswered tells whether one came.
        std::function<void(const QString& text, long instance)> writeMarker;
        std::function<bool(long instance)> markerAnswered;
        // The client has seen its link go down.
        std::function<bool()> disconnected;
        // Runs the words after "client"; an empty text when they succeeded, else the reason.
        std::function<QString(const QStringList& words)> act;
    };

    QuoteSessionScript(FakeQuoteServer& server, Client client);

    // An empty text when every line passed; otherwise the failing line and its reason.
    QString run(const QString& script);

private:
    QString send(const QStringList& words);
    QString drop(const QStringList& words);
    QString expectRequest(const QStringList& fields);
    QString advance(std::chrono::milliseconds period);
    // The index of the marker request, or -1 when it did not come.
    int writeMarker(long instance);
    QString sync();
    void skipMarkers();
    QString expectNoRequest(const QStringList& words);
    QString expectSubscriptions(const QStringList& words);
    QString expectLogin();
    QString connect();
    QString restart();
    QString push(const QStringList& words);
    QByteArray heldReplies() const;
    QString recentRequests() const;

    FakeQuoteServer& m_server;
    Client m_client;
    SessionScript m_script;
    quint16 m_port = 0;
    int m_connection = -1;       // the client's connection
    int m_loginFrom = 0;         // the first connection that may carry the next login
    int m_nextRequest = 0;       // the first request not yet expected
    int m_lastExpected = -1;     // the request "send reply" answers
    int m_markers = 0;
    QStringList m_before;        // subscriptions of the client's last answered connection before this one
};
