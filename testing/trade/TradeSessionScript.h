#pragma once

#include "SessionScript.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace testsupport {
class FakeBrokerServer;
}

// Runs a trade session test on a SessionScript: its verbs (advance, client) and the fake
// broker's. TYPE is a request type by the name of TradeReqType's table ("buy", "stock-query",
// "trade-password"), or "connection": the first reply of each new link.
//
//   expect login                   a connection newer than the last one expected logged in
//   expect request TYPE [K=V ...]  the next request the broker logged, not yet expected, is of the
//                                  type and carries these fields (login phases and the logout
//                                  are left out)
//   expect requests TYPE N         the broker's log holds N requests of the type in all (waits
//                                  for the Nth)
//   answer TYPE HOW                how the broker answers requests of the type from now on:
//                                  "now", "late D" ("400ms", "3s"), "never", "twice",
//                                  "other-sequence", "cut [bytes=N]" (the link closes after the
//                                  first N bytes of the answer's frame, 20 unless told) or
//                                  "unanswered-drop" (the link closes on the request),
//                                  "lost" (the link closes before the broker reads it),
//                                  "after-garbage" (a garbage frame first, in the same write);
//                                  "refused" (a refusal of the broker's own in place of the
//                                  book's answer, or of a login step's), "unreadable" (the book's answer with one
//                                  byte of its digest flipped, the link kept); a link stays
//                                  connecting until its
//                                  "connection" reply goes ("late D", then "now")
//   release TYPE                   held answers of the type go out now
//   drop                           close every connection
//   send garbage                   bytes that are no packet, to every open connection
//   refuse connections             the broker refuses every new link in its first reply
//   accept connections             ... and takes them again
//   other buy|sell CODE PRICE AMOUNT  another terminal of the logged-in account places the order
//   clock +D|-D                    the broker's clock is set on or back by D ("10s")
//   query-clock +D|-D              only the server time of its stock answers is, as a broker whose
//                                  answers read another clock than the one that stamps its orders
//   hide orders N                  the broker's listings of orders leave out the day's first N
//                                  (0 lists them all again)
//   new-day                        the broker starts its next trading day, a day later on its
//                                  clock, numbering contracts from the start
//   restart-book                   the broker's back end reads its book afresh under the same
//                                  date, numbering contracts from the start, its links kept
//
// Waits end on the fake's own records or the client's checks and are bounded.
class TradeSessionScript
{
public:
    struct Client
    {
        // Runs the words after "client"; an empty text when they succeeded, else the reason.
        SessionScript::Verb act;
        SessionScript::Advance advance;
    };

    TradeSessionScript(testsupport::FakeBrokerServer& broker, Client client);

    // An empty text when every line passed; otherwise the failing line and its reason.
    QString run(const QString& script);

    // The type of a script's word: a name of the table or "connection".
    static std::optional<unsigned short> typeOf(const QString& word);
    // The type's name, or its number when it has none.
    static QString nameOf(unsigned short type);

private:
    QString expectLogin();
    QString expectRequest(const QStringList& words);
    QString expectRequestCount(const QStringList& words);
    QString answer(const QStringList& words);
    QString send(const QStringList& words);
    QString orderFromAnotherTerminal(const QStringList& words);
    QString shiftClock(const QStringList& words, void (testsupport::FakeBrokerServer::*shift)(long long));
    QString connections(bool refused, const QStringList& words);
    QString recentRequests() const;

    testsupport::FakeBrokerServer& m_broker;
    SessionScript m_script;
    int m_connection = -1;       // the newest connection that logged in
    std::size_t m_nextPacket = 0;  // the number of the first logged packet not yet expected
};
