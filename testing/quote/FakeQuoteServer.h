#pragma once

#include "quote/FakeCodeTable.h"
#include "quote/FakeIntradayDay.h"
#include "quote/FakeKLineSeries.h"
#include "quote/FakeMarket.h"
#include "quote/FakeTickSeries.h"
#include "quote/FakeQuoteRequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

// The one fake quote server on 127.0.0.1, for tests and the run command.
//
// It reads request frames and records every request text; answers the first frame of each
// connection (the login packet) with a login reply, before which the connection gets no push
// (the client reads its first payload as the login reply); answers each later request through
// the script of its request id ("id=..."), and records requests without a script unanswered. The
// default scripts, all under the request's instance: "id=1" gets a "qv1.0" record table of the
// requested codes and data types from the row table (setRows; the canned rows by default);
// "id=9" (market lookup) gets a table of field 5 holding every stock key of the row table that
// was asked or whose code was asked, in the asked order, keys of one code in row-table order; "id=32" gets the static code
// table of its market as GB18030 text (setStaticTable; a default for any market); "id=7" (a list
// page of a block or a linked code) gets the stock keys of the list's rows (setListMembers; the
// A-share blocks 14, 21 and 27 the rows of their markets; any other list every row) sorted by
// "sortid" and "sortorder", cut at "sortbegin" and "sortcount", with 34056 = all rows. "id=2" (the top
// panels' follow-ups) gets one record per asked code with field 5 and exactly the asked fields
// (no value where the row table has none). After "id=10001...action=add" each code gets its row
// pushed per push period, one cent higher each time with its book, volume and amount moved (a
// futures contract one tick of 0.2 higher, its open interest grown), under instance 0 and packet
// type 10001 with the fields asked, until "action=delete". The
// canned A shares carry an order book and the statistics of the quote panel; the canned
// indices carry constituent counts, market values, a net profit (661) and their book; the futures
// rows (futuresRows) carry settlements, open interest and a book. "id=3" gets an
// intraday curve of FakeIntradayDay under its extension 5 = key, 6 = previous close (the row's
// field 6) and 32770 = the trading periods of the code's market (FakeMarketHours): today's
// minutes so far, a past day's whole day ("date="), or the pre-settlement records ("datetime=0"). After "id=10101...action=add" the
// code gets one pushed minute per push period under instance 0 and packet type 10101, until
// "action=delete". "id=30" (capital flow) is answered like "id=1"; every row carries today's
// amounts by order size (223 to 226, 237, 238, 259, 260, in yuan). After
// "id=10200...action=add" the code gets its grown amounts per push period under instance 0 and
// packet type 10200, until "action=delete". "id=8" (the keyboard spirit's search) gets the codes
// of the code table (setCodeTable; FakeCodeTable's by default) whose code or pinyin initials start
// with "pattern", as GB18030 text lines "code|name|market|initials" ended by a NUL. The
// candlestick requests ("id=5", "id=11" to "id=19": "start=-N", "end=0" or "end=<bar time>",
// any "fuquan=") get a record table of FakeKLineSeries under their instance with extension 5 =
// key: the newest N bars, the N bars up to and including the bar of that time, or for
// "start=-1&end=0" the newest bar with a moved close. "id=10131" (the candlestick push orders) is
// recorded and never answered; pushKLineBar sends one pushed bar on demand. "id=1000" (the news
// tree) gets an XML reply holding a node for each news column; "id=1001" (a news column) gets a
// text reply of a few news texts of the asked "textid", oldest first, naming the asked "code". Tests also
// push record tables, send the server's initialisation text and drop connections on demand.
// With replies held (session scripts), scripts still run when a request arrives but their replies
// and the login replies wait until the test sends them, whole or cut short. Capabilities add their
// scripts with setHandler; none writes a second server. Runs on the event loop of the thread that
// made it.
//
// Those are the fixtures tests count on. simulate() turns the server into a small market
// instead: every row, list, push, intraday curve, candlestick and trade then reads one
// FakeMarket drawn from the seed, so any two views of a stock agree.
class FakeQuoteServer
{
public:
    // A row: field id to value, a QString for texts (ids 5 and 55), a number otherwise. Field 5,
    // the stock key (market and code, "USHA600000"), names the row.
    using Row = QMap<quint32, QVariant>;
    // The reply payloads (head and body, unframed) to send for a request, in order.
    using Handler = std::function<QList<QByteArray>(const FakeQuoteRequest&)>;
    // The login reply payload for a login packet; an empty one sends nothing.
    using LoginHandler = std::function<QByteArray(const QByteArray& loginPacket)>;

    // The verify reply to one connection's login packet, and whether the server then drops the
    // connection.
    struct LoginScript
    {
        QByteArray authInfo;
        bool dropAfterReply = false;
    };

    static constexpr quint32 PushPacketType = 10001;
    static constexpr quint32 IntradayPushPacketType = 10101;
    static constexpr int DefaultIntradayPushPeriodMs = 3000;
    static constexpr int DefaultQuotePushPeriodMs = 3000;
    static constexpr quint32 CapitalFlowPushPacketType = 10200;
    static constexpr int DefaultCapitalFlowPushPeriodMs = 3000;
    static constexpr quint32 ServerInitInstance = 10100;
    static constexpr quint32 KLinePushPacketType = 10131;
    static constexpr quint32 TickPushPacketType = 10121;
    static constexpr int DefaultTickPushPeriodMs = 3000;
    static constexpr qsizetype MaximumPayloadSize = 16 * 1024 * 1024;

    // now gives the seconds since 1970 for the login reply's "S-Time" (default: the wall clock).
    explicit FakeQuoteServer(std::function<qint64()> now = {});
    ~FakeQuoteServer();
    FakeQuoteServer(const FakeQuoteServer&) = delete;
    FakeQuoteServer& operator=(const FakeQuoteServer&) = delete;

    // Port 0 takes a free port.
    bool listen(quint16 port = 0);
    quint16 port() const;
    // Stops listening and drops every connection (the server is gone); listen(port()) comes back.
    void stopListening();
    bool isListening() const;

    // Replaces the script of a request id; a null handler leaves such requests unanswered.
    void setHandler(int requestId, Handler handler);
    void setLoginHandler(LoginHandler handler);
    // Connection n (in accepting order) gets script n, later connections the last one; the
    // login handler answers only while there are no scripts.
    void setLoginScripts(const QList<LoginScript>& scripts) { m_loginScripts = scripts; }
    // A loopback port on which nothing listens, so that connecting to it is refused.
    static quint16 refusingPort();
    void setRows(const QList<Row>& rows);
    // From now on the rows' prices, volumes and books, the intraday curves, candlesticks and
    // trades come from a market drawn from the seed on the server's clock; each row's previous
    // close (a contract's previous settlement) and volume are where its instrument stood on the
    // market's anchor day.
    void simulate(quint64 seed);
    // The market after simulate(); none before.
    FakeMarket* market() const { return m_market.get(); }
    // The members of one list: an "id=7" page whose "blockid" (as sent, in hexadecimal) or
    // "linkcode" is `listKey` holds only the rows of these stock keys. Without members the A-share
    // blocks (14, 21, 27) hold the rows of their markets (USHA and USZA, USHA, USZA) and any other
    // list every row.
    void setListMembers(const QString& listKey, const QStringList& stockKeys);
    void setIntradayPushPeriod(int milliseconds);
    // Stock keys with pushed minutes, in subscribing order.
    const QStringList& intradaySubscriptions() const { return m_intradaySubscriptions; }
    FakeIntradayDay& intradayDay() { return m_intradayDay; }
    void setCapitalFlowPushPeriod(int milliseconds);
    // Stock keys with pushed capital flow, in subscribing order.
    const QStringList& capitalFlowSubscriptions() const { return m_capitalFlowSubscriptions; }
    // Grows the amounts of every subscribed row and pushes them now.
    void pushCapitalFlow();
    void setQuotePushPeriod(int milliseconds);
    // Stock keys with pushed quotes, sorted.
    QStringList quoteSubscriptions() const;
    // The stock keys the connection's "action=add" and "action=delete" requests leave subscribed,
    // sorted, and how many "action=add" requests named each of them.
    QStringList quoteSubscriptionsOf(int connection) const;
    QHash<QString, int> quoteSubscribeCountsOf(int connection) const;
    // The row of a stock key; none when the row table lacks it.
    std::optional<Row> row(const QString& stockKey) const;
    // Moves every subscribed row one trade on and pushes it now.
    void pushQuotes();
    // The status-bar indices (USHI1A0001, USZI399001, USZI399006) as they stand, with fields 5,
    // 10, 6 and 19, pushed every period without a subscription (0 stops), so that a program
    // shows live tickers; the run command's server pushes them every 3 s.
    void setIndexTickerPeriod(int milliseconds);
    void pushIndexTicker();
    // The three status-bar indices and a few stocks.
    static QList<Row> cannedRows();
    // The index-futures contracts UIFF IF2412, IH2412 and IC2412 (previous settlement, open
    // interest, five levels) and the indices under them: USZI 399300, USHI 1B0016 and 1B0905.
    static QList<Row> futuresRows();
    // The Hong Kong and US stocks of the code table (UHKM, UNQS, UNYN) with what their lists show
    // besides the quote: total shares (402), market value (3541450), net assets per share
    // (1005), P/E (2034120) and P/B (1149395); the Hong Kong rows a net profit (619); the US rows
    // a net profit (1566), earnings per share (1002), the first bid and ask (24, 25, 30, 31), the
    // current hand (49) and the 52-week high and low (95, 96).
    static QList<Row> overseasRows();
    // The codes searches find, and their rows: each moved by a fixed share of its previous close.
    void setCodeTable(const QList<FakeCodeTable::Entry>& codes);
    static QList<Row> rowsOf(const QList<FakeCodeTable::Entry>& codes);
    // The "id=32" answer for a market: "pricedecimal=..&codedecimal=..&volumeunit=..&market=..&".
    void setStaticTable(const QString& market, int priceDecimal, int codeDecimal, int volumeUnit);

    // 'A' with "VerifyCode=0" and "S-Time=<now>".
    QByteArray defaultLoginReply() const;
    // The answer of the "id=1" script: the rows of "codelist" on "market", with the fields of
    // "datatype" (field 5 alone when none is given); codes without a row are left out.
    QByteArray recordTableReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=2" script.
    QByteArray followUpReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=9" script.
    QByteArray marketLookupReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=7" script.
    QByteArray listPageReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=3" script.
    QByteArray intradayReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=32" script.
    QByteArray staticTableReply(const FakeQuoteRequest& request) const;
    // The answer of the "id=8" script.
    QByteArray searchReply(const FakeQuoteRequest& request) const;
    // The answers of the news scripts.
    static QByteArray newsTreeReply(const FakeQuoteRequest& request);
    static QByteArray newsColumnReply(const FakeQuoteRequest& request);
    // The answer of the candlestick scripts; it moves the close of the next refresh.
    QByteArray kLineReply(const FakeQuoteRequest& request);
    FakeKLineSeries& kLineSeries() { return m_kLineSeries; }
    // The answer of the "id=4" script: the newest trades of the key with the asked fields (71, the
    // change of open interest, included when asked).
    QByteArray tickHistoryReply(const FakeQuoteRequest& request);
    void setTickPushPeriod(int milliseconds);
    // Stock keys with pushed trades, in subscribing order.
    const QStringList& tickSubscriptions() const { return m_tickSubscriptions; }
    // The key's next trade under instance 0 and packet type 10121, with its change of open
    // interest (71) for a futures contract.
    void pushTick(const QString& stockKey);
    // The newest day bar of the key under instance 0 and packet type 10131.
    void pushKLineBar(const QString& stockKey);
    static QByteArray loginReply(char type, const QByteArray& authInfo);
    // "VerifyCode=<code>" and "S-Time=<seconds>" lines; a null code or an absent time leaves
    // its line out.
    static QByteArray verifyText(const QByteArray& code, std::optional<qint64> serverTime);
    // A text reply under the instance, compressed as the server sends it so that the reply
    // keeps its instance id.
    static QByteArray textReply(quint32 instance, const QByteArray& text);
    // A "qv1.0" record table; text fields as UTF-8, numbers as doubles, no value where a row
    // lacks the field.
    static QByteArray recordTable(const QList<Row>& rows, const QList<quint32>& fields,
                                  const QMap<qint32, qint32>& extension = {});

    // Requests keep running their scripts, but the replies wait for sendHeldReplies and login
    // packets for the test's answerLogin.
    void setRepliesHeld(bool held) { m_repliesHeld = held; }
    // The held replies of request n (in requests() order), framed; empty when none are held.
    QByteArray heldReplies(int request) const { return m_heldReplies.value(request); }
    // Bytes as they stand to one connection (in accepting order), if it is open.
    void sendRawTo(int connection, const QByteArray& bytes);
    // A payload to one connection, framed.
    void sendTo(int connection, const QByteArray& payload);
    // The login reply (framed) to an open connection, which from then on gets what is sent to
    // all; an empty reply sends nothing.
    void answerLogin(int connection, const QByteArray& reply);
    bool isLoggedIn(int connection) const;
    // To every open connection whose login it has answered (pushes go this way).
    void send(const QByteArray& payload);
    // Bytes as they stand, unframed, to every open connection (a hostile server).
    void sendRaw(const QByteArray& bytes);
    // A record table under instance 0 and the packet type.
    void push(const QList<Row>& rows, const QList<quint32>& fields, quint32 packetType = PushPacketType);
    // A text reply under instance 10100, the server's initialisation.
    void sendServerInit(const QByteArray& text = "init");
    void dropConnections();
    // Sends the bytes as they stand (a frame cut short), then closes every connection.
    void dropAfterRaw(const QByteArray& bytes);

    const QList<FakeQuoteRequest>& requests() const { return m_requests; }
    QStringList requestTexts() const;
    QList<QByteArray> loginPackets() const;
    // The newest connection; -1 before the first.
    int lastConnection() const { return connectionCount() - 1; }
    // Every payload the connection sent, its login packet first.
    QList<QByteArray> framesOf(int connection) const;
    int connectionCount() const { return int(m_connections.size()); }
    int openConnectionCount() const;
    bool isOpen(int connection) const;
    // Frames that broke the framing; their connection was closed.
    const QStringList& protocolErrors() const { return m_protocolErrors; }

private:
    struct Connection;

    void accept();
    void read(Connection& connection);
    void take(Connection& connection, const QByteArray& payload);
    void answer(Connection& connection, const QByteArray& payload);
    void fail(Connection& connection, const QString& error);
    void pushIntradayMinute();
    void subscribeQuotes(const FakeQuoteRequest& request);
    double previousCloseOf(const QString& stockKey) const;
    // The row as it stands: the market's quote when simulating.
    Row shown(const Row& row) const;
    void addToMarket(const Row& row);
    void pushMarketTrades(const QString& stockKey, const QList<quint32>& fields);

    std::function<qint64()> m_now;
    std::unique_ptr<QTcpServer> m_server;
    QHash<int, Handler> m_handlers;
    LoginHandler m_loginHandler;
    QList<LoginScript> m_loginScripts;
    QHash<QString, Row> m_rows;
    QStringList m_rowKeys;  // in setRows order
    QHash<QString, QStringList> m_listMembers;
    QHash<QString, QByteArray> m_staticTables;
    QList<FakeCodeTable::Entry> m_searchCodes;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QList<FakeQuoteRequest> m_requests;
    bool m_repliesHeld = false;
    QHash<int, QByteArray> m_heldReplies;  // framed, by index in m_requests
    QStringList m_protocolErrors;
    FakeIntradayDay m_intradayDay;
    FakeKLineSeries m_kLineSeries;
    QStringList m_intradaySubscriptions;
    std::unique_ptr<QTimer> m_intradayPushTimer;
    QStringList m_capitalFlowSubscriptions;
    std::unique_ptr<QTimer> m_capitalFlowPushTimer;
    QHash<QString, QList<quint32>> m_quoteSubscriptions;
    std::unique_ptr<QTimer> m_quotePushTimer;
    FakeTickSeries m_tickSeries;
    QStringList m_tickSubscriptions;
    std::unique_ptr<QTimer> m_tickPushTimer;
    std::unique_ptr<QTimer> m_indexTickerTimer;
    std::unique_ptr<FakeMarket> m_market;
    QHash<QString, qint64> m_lastPushedTrade;  // by stock key, when simulating
};
