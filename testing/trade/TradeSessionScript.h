#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

namespace testsupport {
class FakeBrokerServer;
}

// Runs a trade session test: a short text the fake broker acts on and checks line by line, in
// order; the first line that fails ends the run. Words are split at blanks, '#' starts a comment.
//
//   expect login                   a connection newer than the last one expected logged in
//   expect request TYPE [K=V ...]  the next request the broker logged, not yet expected, is of the
//                                  type and carries these fields (login phases and the logout
//                                  are left out)
//   expect requests TYPE N         the broker's log holds N requests of the type in all
//   answer TYPE HOW                how the broker answers requests of the type from now on:
//                                  "now", "late D" ("400ms", "3s"), "never", "twice",
//                                  "other-sequence", "cut [bytes=N]" (the link closes after the
//                                  first N bytes of the answer's frame, 20 unless told) or
//                                  "unanswered-drop" (the link closes on the request),
//                                  "after-garbage" (a garbage frame first, in the same write)
//                                  TYPE 0: the first reply of each new link, which stays
//                                  connecting until it goes ("late D", then "now")
//   release TYPE                   held answers of the type go out now
//   drop                           close every connection
//   send garbage                   bytes that are no packet, to every open connection
//   refuse connections             the broker refuses every new link in its first reply
//   accept connections             ... and takes them again
//   client WORDS ...               handed to the test's client: its actions and checks
//
// Waits end on the fake's own records or the client's checks and are bounded.
class TradeSessionScript
{
public:
    // Runs the words after "client"; an empty text when they succeeded, else the reason.
    using Client = std::function<QString(const QStringList& words)>;

    TradeSessionScript(testsupport::FakeBrokerServer& broker, Client client);

    // An empty text when every line passed; otherwise the failing line and its reason.
    QString run(const QString& script);

private:
    QString step(const QStringList& words);
    QString expect(const QStringList& words);
    QString expectLogin();
    QString expectRequest(const QStringList& words);
    QString expectRequestCount(const QStringList& words);
    QString answer(const QStringList& words);
    QString send(const QStringList& words);
    QString connections(const QStringList& words);
    QString recentRequests() const;

    testsupport::FakeBrokerServer& m_broker;
    Client m_client;
    int m_connection = -1;       // the newest connection that logged in
    std::size_t m_nextPacket = 0;  // the number of the first logged packet not yet expected
};
