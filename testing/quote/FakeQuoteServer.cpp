/*
 * Runs a local TCP imitation of the quote protocol for tests. accept() registers each socket as a
 * Connection, read() cuts framed payloads out of its buffer, and take() treats the first payload
 * as the login. Every later payload goes to answer(), which parses it, logs it and dispatches it
 * by its id field to a handler. Handlers build replies from rows keyed by stock key: through a
 * FakeMarket once simulate() has run, otherwise from fixture rows that move one trade per push.
 * Push timers run while their subscription lists are non-empty, and push() sends only to
 * connections whose login reply has gone out.
 */
#include "quote/FakeQuoteServer.h"

#include "NewsColumnBuilder.h"
#include "NewsTreeBuilder.h"

#include "quote/FakeQuoteFields.h"
#include "quote/QuoteFrameBuilder.h"
#include "quote/RecordTableBuilder.h"
#include "quote/ReplyBuilder.h"

#include <QDateTime>
#include <QStringEncoder>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
// A frame head is 13 bytes: a four-byte marker, eight hexadecimal digits of payload length and a
// zero byte; read() checks each part.
constexpr qsizetype FrameHeadSize = 13;
// Fields 5 and 55 are the only ones sent as UTF-8 text; every other field goes out as a double.
constexpr quint32 StockKeyField = 5;
constexpr quint32 StockNameField = 55;
// Extension field of a list page reply that carries the count of all matching rows, not just the
// rows on the page.
constexpr qint32 ListTotalRowsField = 34056;
constexpr quint16 TextWidth = 32;
// Written in place of any field a row lacks, so every record keeps the same columns.
constexpr double NoValue = 4294967295.0;
// Markets without a table of their own get two price decimals; the constructor registers the USHJ
// and USZJ fund markets with three.
constexpr int DefaultPriceDecimal = 2;
constexpr int FundPriceDecimal = 3;
constexpr int CodeDecimal = 6;
constexpr int VolumeUnit = 100;
// Most entries one search reply lists.
constexpr qsizetype SearchLimit = 50;

// The text of a static code table, in GB18030 as the server sends it.
QByteArray staticTableText(const QString& market, int priceDecimal, int codeDecimal, int volumeUnit)
{
    const QString text = QStringLiteral("pricedecimal=%1&codedecimal=%2&volumeunit=%3&market=")
                             .arg(priceDecimal)
                             .arg(codeDecimal)
                             .arg(volumeUnit);
    // The market value ends the text with a trailing '&'; e.g. USHJ with 3, 6 and 100 gives
    // pricedecimal=3&codedecimal=6&volumeunit=100&market=USHJ&.
    return QStringEncoder("GB18030").encode(text + market + QLatin1Char('&'));
}

// The markets whose stocks make up each A-share block, by block id as sent in hexadecimal: all
// A shares (14), the Shanghai ones (21) and the Shenzhen ones (27).
QStringList marketsOfBlock(const QString& blockID)
{
    // Keys are block ids as the request's blockid value spells them; an unknown block yields an
    // empty list, which listPageReply reads as every market.
    static const QHash<QString, QStringList> blocks{{QStringLiteral("E"), {QStringLiteral("USHA"), QStringLiteral("USZA")}},
                                                    {QStringLiteral("15"), {QStringLiteral("USHA")}},
                                                    {QStringLiteral("1B"), {QStringLiteral("USZA")}}};
    return blocks.value(blockID);
}

bool isTextField(quint32 id) { return id == StockKeyField || id == StockNameField; }

// Two bytes, low byte first, as the length fields of loginReply need them.
QByteArray little16(qint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One record cell: text fields as their UTF-8 bytes, numbers through RecordTableBuilder::real; a
// field the row lacks goes out as NoValue rather than being skipped.
QByteArray cell(const FakeQuoteServer::Row& row, quint32 field)
{
    const QVariant value = row.value(field);
    if (isTextField(field))
        return value.toString().toUtf8();
    return RecordTableBuilder::real(value.isValid() ? value.toDouble() : NoValue);
}

// Today's amounts by order size, in yuan, as shares of the day's amount: inflows and outflows
// of the large (two parts), medium and small orders.
const QList<std::pair<quint32, double>> CapitalFlowShares = {{223, 0.12}, {225, 0.06}, {259, 0.15}, {237, 0.11},
                                                             {224, 0.09}, {226, 0.05}, {260, 0.16}, {238, 0.14}};

// A share's or fund's order book and statistics around its latest price: five bid and ask
// levels one tick apart, limits at 10%, share counts and the ratios of the quote panel.
void addOrderBook(FakeQuoteServer::Row& row)
{
    // Each level's size sits in the field right after its price field, e.g. bid price 24 and size
    // 25.
    const QString key = row.value(StockKeyField).toString();
    // Fund keys get a tick of 0.001, every other key 0.01.
    const bool fund = key.startsWith(QLatin1String("USHJ")) || key.startsWith(QLatin1String("USZJ"));
    const double tick = fund ? 0.001 : 0.01;
    // Rounding to whole ticks keeps prices such as 7.12 - 0.01 free of floating-point residue.
    const auto ticks = [tick](double value) { return std::round(value / tick) * tick; };
    const double latest = row.value(10).toDouble();
    const double previousClose = row.value(6).toDouble();
    const double volume = row.value(13).toDouble();
    const double amount = row.value(19).toDouble();
    static constexpr quint32 BidPrices[] = {24, 26, 28, 150, 154};
    static constexpr quint32 AskPrices[] = {30, 32, 34, 152, 156};
    // Bid level n sits n ticks below the latest price and ask level n ticks above it, so no level
    // equals the latest: 7.12 gives bids 7.11 down to 7.07 and asks 7.13 up to 7.17, bid sizes
    // 20000 to 60000 and ask sizes 8000 to 40000.
    for (int level = 0; level < 5; ++level) {
        row.insert(BidPrices[level], ticks(latest - tick * (level + 1)));
        row.insert(BidPrices[level] + 1, 10000.0 * (level + 2));
        row.insert(AskPrices[level], ticks(latest + tick * (level + 1)));
        row.insert(AskPrices[level] + 1, 8000.0 * (level + 1));
    }
    // A share count made up from the amount: 180213000 / 7.12 * 40 is about 1.012e9; fields 402,
    // 407 (80% of it), 3541450 (it times the price) and 1968584 all follow from it.
    const double shares = std::round(amount / latest * 40);
    // Limits at plus and minus 10% of the previous close, rounded to cents: 7.08 gives 7.79 and
    // 6.37.
    row.insert(69, std::round(previousClose * 110) / 100);
    row.insert(70, std::round(previousClose * 90) / 100);
    // The volume splits 52 to 48 between fields 14 and 15; flooring the first and subtracting it
    // keeps their sum equal to the volume.
    row.insert(14, std::floor(volume * 0.52));
    row.insert(15, volume - std::floor(volume * 0.52));
    // Amount over volume to three decimals: 180213000 / 25341200 gives 7.111.
    row.insert(330184, std::round(amount / volume * 1000) / 1000);
    row.insert(402, shares);
    row.insert(407, std::round(shares * 0.8));
    row.insert(1005, std::round(latest * 60) / 100);
    row.insert(3541450, shares * latest);
    // Volume as a percentage of the 80% share count in field 407.
    row.insert(1968584, volume / (shares * 0.8) * 100);
    // Volume ratio, rise speed and amplitude differ between codes, so rankings by them differ.
    const double move = (latest - previousClose) / previousClose;
    // For 7.12 over 7.08 the move is about 0.00565, which gives 1.05 here, 0.23 in field 48 and
    // 0.56 + 0.5 = 1.06 in field 1247689.
    row.insert(1771976, std::round((1.0 + move * 8) * 100) / 100);
    row.insert(48, std::round(move * 40 * 100) / 100);
    row.insert(1247689, std::round(std::abs(move) * 100 * 100) / 100 + 0.5);
    // These three fields are the same constants for every share and fund.
    row.insert(2034120, 8.4);
    row.insert(461256, 12.5);
    row.insert(395720, 20000.0);
}

// An index's constituent counts, market values, dynamic net profit and book of the index panel.
void addIndexStatistics(FakeQuoteServer::Row& row)
{
    // Reads the day's totals before addIndexFlows fills the flow fields from them.
    const double volume = row.value(13).toDouble();
    const double amount = row.value(19).toDouble();
    row.insert(37, 1500.0);
    row.insert(38, 900.0);
    row.insert(39, 520.0);
    FakeQuoteFields::addIndexFlows(row, volume, amount);
    // 0.1% under the latest value, to three decimals: 3051.27 gives 3048.219.
    row.insert(330184, std::round(row.value(10).toDouble() * 999) / 1000);
}

// Open equals the previous close, high and low are the larger and smaller of latest and previous
// close, field 45 is five times the volume, and field 199112 is the change in percent.
FakeQuoteServer::Row stock(const QString& key, const QString& name, double latest, double previousClose,
                           double volume, double amount)
{
    const double change = latest - previousClose;
    FakeQuoteServer::Row row = {{StockKeyField, key},     {StockNameField, name},         {6, previousClose},
                                {7, previousClose},       {8, qMax(latest, previousClose)}, {9, qMin(latest, previousClose)},
                                {10, latest},             {13, volume},                   {19, amount},
                                {45, 5 * volume},
                                {264648, change},         {199112, change / previousClose * 100.0}};
    // Each order-size amount is the day's amount times its share, floored: 180213000 with share
    // 0.12 gives 21625560.
    for (const auto& [field, share] : CapitalFlowShares)
        row.insert(field, std::floor(amount * share));
    // The key's market prefix picks the extras: shares and funds get an order book, funds also
    // field 2722266, indices the index statistics; any other prefix keeps only the base fields and
    // flows.
    if (key.startsWith(QLatin1String("USHA")) || key.startsWith(QLatin1String("USZA"))) {
        addOrderBook(row);
    } else if (key.startsWith(QLatin1String("USHJ")) || key.startsWith(QLatin1String("USZJ"))) {
        addOrderBook(row);
        // 0.1% under the previous close, to four decimals.
        row.insert(2722266, std::round(previousClose * 9990) / 10000);
    } else if (key.startsWith(QLatin1String("USHI")) || key.startsWith(QLatin1String("USZI")))
        addIndexStatistics(row);
    return row;
}

// Pushes and tick field lists treat keys under this prefix as contracts.
bool isContract(const QString& stockKey) { return stockKey.startsWith(QLatin1String("UIFF")); }

// A contract's book and statistics around its latest price: five levels one tick (0.2) apart,
// limits at 10% of the previous settlement, outer and inner volume, the average price of 300
// index points a lot and the running settlement at that average.
void addContractBook(FakeQuoteServer::Row& row)
{
    constexpr double Tick = 0.2;
    constexpr double Multiplier = 300;
    // Rounding to tenths keeps multiples of the 0.2 tick free of floating-point residue.
    const auto tenths = [](double value) { return std::round(value * 10) / 10; };
    const double latest = row.value(10).toDouble();
    const double settlement = row.value(66).toDouble();
    const double volume = row.value(13).toDouble();
    static constexpr quint32 BidPrices[] = {24, 26, 28, 150, 154};
    static constexpr quint32 AskPrices[] = {30, 32, 34, 152, 156};
    // Unlike the share book, bid level one is the latest price itself and asks start one tick
    // above it: 3519.8 gives bids 3519.8 down to 3519.0 and asks 3520.0 up to 3520.8, bid sizes 30
    // to 70 lots and ask sizes 10 to 34.
    for (int level = 0; level < 5; ++level) {
        row.insert(BidPrices[level], tenths(latest - Tick * level));
        row.insert(BidPrices[level] + 1, 10.0 * (level + 1) + 20);
        row.insert(AskPrices[level], tenths(latest + Tick * (level + 1)));
        row.insert(AskPrices[level] + 1, 6.0 * (level + 1) + 4);
    }
    // First-level bid size less first-level ask size, times 100; it reads fields 25 and 31, so it
    // must follow the loop that writes them. The sizes above give (30 - 10) * 100 = 2000.
    row.insert(395720, (row.value(25).toDouble() - row.value(31).toDouble()) * 100);
    row.insert(69, tenths(settlement * 1.1));
    row.insert(70, tenths(settlement * 0.9));
    row.insert(14, std::floor(volume * 0.52));
    row.insert(15, volume - std::floor(volume * 0.52));
    // Amount over volume over the 300 multiplier gives index points; contract() sets the amount to
    // volume times the mean of latest and open times 300, so the average starts as that mean.
    const double average = row.value(19).toDouble() / volume / Multiplier;
    row.insert(54, std::round(average * 100) / 100);
    row.insert(72, tenths(average));
}

// A contract opened a little over its previous settlement, its open interest grown since
// yesterday and its last trade an opening buy.
FakeQuoteServer::Row contract(const QString& key, const QString& name, double latest, double previousSettlement,
                              double openInterest, double volume)
{
    // Open is 1.2 above the previous settlement and the previous close 6.4 below it; high and low
    // sit 8 above and 10 below the wider of latest and open, and field 73 is 1520 lots under the
    // open interest. A previous settlement of 3502.6 gives an open of 3503.8.
    const double open = previousSettlement + 1.2;
    FakeQuoteServer::Row row = {{StockKeyField, key},          {StockNameField, name},
                                {66, previousSettlement},      {6, previousSettlement - 6.4},
                                {7, open},                     {8, qMax(latest, open) + 8.0},
                                {9, qMin(latest, open) - 10.0}, {10, latest},
                                {13, volume},                  {19, volume * (latest + open) / 2 * 300},
                                {49, 12.0},                    {12, 5.0},
                                {65, openInterest},            {73, openInterest - 1520},
                                {71, 4.0},                     {1771976, 1.08}};
    // Book, limits and average come last, since they read the latest, volume, amount and
    // settlement set above.
    addContractBook(row);
    return row;
}

// One trade of a contract six lots one tick up, opening two more lots.
void tradeContractTickUp(FakeQuoteServer::Row& row)
{
    // Adds one 0.2 tick and rounds to tenths; the low is left alone, since the price only rises.
    const double latest = std::round((row.value(10).toDouble() + 0.2) * 10) / 10;
    row.insert(10, latest);
    row.insert(8, qMax(row.value(8).toDouble(), latest));
    row.insert(13, row.value(13).toDouble() + 6);
    // Each lot adds the latest price times 300, the same multiplier addContractBook divides by.
    row.insert(19, row.value(19).toDouble() + 6 * latest * 300);
    row.insert(49, 6.0);
    row.insert(65, row.value(65).toDouble() + 2);
    row.insert(71, 2.0);
    row.insert(12, 5.0);
    // Rebuilds book, limits and average from the updated latest, volume and amount.
    addContractBook(row);
}

// One trade of a share or index one cent up: the book moves with the price, the volume and
// amount grow.
void tradeCentUp(FakeQuoteServer::Row& row)
{
    // One cent per call, with change and change percent recomputed against field 6: 7.12 with
    // volume 25341200 becomes 7.13, volume 25341700 and an amount 3565 higher.
    const double latest = std::round((row.value(10).toDouble() + 0.01) * 100) / 100;
    row.insert(10, latest);
    row.insert(8, qMax(row.value(8).toDouble(), latest));
    row.insert(13, row.value(13).toDouble() + 500);
    row.insert(19, row.value(19).toDouble() + 500 * latest);
    row.insert(264648, latest - row.value(6).toDouble());
    row.insert(199112, (latest - row.value(6).toDouble()) / row.value(6).toDouble() * 100.0);
    // Only rows that already carry a bid level, shares and funds, get their book rebuilt; index
    // rows have none.
    if (row.contains(24))
        addOrderBook(row);
}

// A fixed move of the day between -5 % and +5 % for a code, the same in every run.
double dayMoveOf(const QString& code)
{
    // Folds each UTF-16 unit of the code into a 32-bit hash with wrapping multiplication; hash %
    // 1001 lies in 0 to 1000, so the result runs from -0.05 to 0.05 in steps of 0.0001.
    quint32 hash = 2166136261u;
    for (const QChar c : code)
        hash = (hash ^ c.unicode()) * 16777619u;
    return (int(hash % 1001) - 500) / 10000.0;
}

// The datatype list as field ids in request order; ids that do not parse as unsigned are dropped,
// duplicates kept.
QList<quint32> askedFields(const FakeQuoteRequest& request)
{
    QList<quint32> fields;
    for (const QString& id : request.list(QStringLiteral("datatype"))) {
        bool ok = false;
        const quint32 field = id.toUInt(&ok);
        if (ok)
            fields.append(field);
    }
    return fields;
}

// Every record carries its stock key, asked for or not: clients match replies by it.
QList<quint32> askedFieldsWithKey(const FakeQuoteRequest& request)
{
    QList<quint32> fields = askedFields(request);
    // Prepended, so the key becomes the first column when the client left it out; a key it asked
    // for keeps its asked position.
    if (!fields.contains(StockKeyField))
        fields.prepend(StockKeyField);
    return fields;
}

// Declares every column before adding any record, then writes each row's cells in the same field
// order: text fields in a 32-byte UTF-8 column, all others in an 8-byte double.
void addRecords(RecordTableBuilder& table, const QList<FakeQuoteServer::Row>& rows, const QList<quint32>& fields)
{
    for (quint32 field : fields) {
        if (isTextField(field))
            table.field(field, RecordTableBuilder::Text, TextWidth, RecordTableBuilder::Utf8);
        else
            table.field(field, RecordTableBuilder::Double, 8);
    }
    for (const FakeQuoteServer::Row& row : rows) {
        QList<QByteArray> cells;
        for (quint32 field : fields)
            cells.append(cell(row, field));
        table.record(cells);
    }
}

// Keeps the keys of the request's codes on its market: "action=add" adds them once,
// "action=delete" removes them. The timer runs while keys are left.
void subscribe(const FakeQuoteRequest& request, QStringList& keys, QTimer& pushTimer)
{
    // Keys are market plus code, e.g. USHA and 600000 give USHA600000. An action other than add or
    // delete changes no key but still starts or stops the timer by the list's state.
    const QString market = request.value(QStringLiteral("market"));
    const QString action = request.value(QStringLiteral("action"));
    for (const QString& code : request.list(QStringLiteral("codelist"))) {
        const QString key = market + code;
        if (action == QLatin1String("add") && !keys.contains(key))
            keys.append(key);
        else if (action == QLatin1String("delete"))
            keys.removeAll(key);
    }
    // Starting only an idle timer keeps a new subscription from restarting the interval of a
    // running one.
    if (keys.isEmpty())
        pushTimer.stop();
    else if (!pushTimer.isActive())
        pushTimer.start();
}
}

// State of one accepted socket: its index in m_connections, bytes not yet parsed, and every
// payload received in order, the first being the login.
struct FakeQuoteServer::Connection
{
    int index = 0;
    // QPointer, so the socket reads as null once deleteLater has removed it after a disconnect.
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    QList<QByteArray> frames;
    // The login reply went out: pushes may follow it.
    bool loggedIn = false;
};

// With no clock given, the server uses wall-clock seconds. Each request id gets its handler here;
// the push timers start only when a subscription arrives, and the index ticker only through
// setIndexTickerPeriod.
FakeQuoteServer::FakeQuoteServer(std::function<qint64()> now)
    : m_now(now ? std::move(now) : [] { return QDateTime::currentSecsSinceEpoch(); }),
      m_server(std::make_unique<QTcpServer>()),
      m_intradayPushTimer(std::make_unique<QTimer>()),
      m_capitalFlowPushTimer(std::make_unique<QTimer>()),
      m_quotePushTimer(std::make_unique<QTimer>()),
      m_tickPushTimer(std::make_unique<QTimer>()),
      m_indexTickerTimer(std::make_unique<QTimer>())
{
    m_intradayPushTimer->setInterval(DefaultIntradayPushPeriodMs);
    // m_server is the context object of each timer connection, so none of these lambdas runs after
    // the server object is destroyed.
    QObject::connect(m_intradayPushTimer.get(), &QTimer::timeout, m_server.get(), [this] { pushIntradayMinute(); });
    setHandler(3, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{intradayReply(request)}; });
    setHandler(int(IntradayPushPacketType), [this](const FakeQuoteRequest& request) {
        subscribe(request, m_intradaySubscriptions, *m_intradayPushTimer);
        return QList<QByteArray>();
    });
    m_capitalFlowPushTimer->setInterval(DefaultCapitalFlowPushPeriodMs);
    QObject::connect(m_capitalFlowPushTimer.get(), &QTimer::timeout, m_server.get(), [this] { pushCapitalFlow(); });
    setHandler(int(CapitalFlowPushPacketType), [this](const FakeQuoteRequest& request) {
        subscribe(request, m_capitalFlowSubscriptions, *m_capitalFlowPushTimer);
        return QList<QByteArray>();
    });
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { accept(); });
    setHandler(1, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{recordTableReply(request)}; });
    setHandler(2, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{followUpReply(request)}; });
    m_quotePushTimer->setInterval(DefaultQuotePushPeriodMs);
    QObject::connect(m_quotePushTimer.get(), &QTimer::timeout, m_server.get(), [this] { pushQuotes(); });
    setHandler(int(PushPacketType), [this](const FakeQuoteRequest& request) {
        subscribeQuotes(request);
        return QList<QByteArray>();
    });
    setHandler(30, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{recordTableReply(request)}; });
    setHandler(7, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{listPageReply(request)}; });
    setHandler(9, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{marketLookupReply(request)}; });
    setHandler(32, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{staticTableReply(request)}; });
    setHandler(8, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{searchReply(request)}; });
    setHandler(1000, [](const FakeQuoteRequest& request) { return QList<QByteArray>{newsTreeReply(request)}; });
    setHandler(1001, [](const FakeQuoteRequest& request) { return QList<QByteArray>{newsColumnReply(request)}; });
    // All K-line cycle ids share one handler, which reads the cycle back from the request id.
    for (int cycle : {5, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        setHandler(cycle, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{kLineReply(request)}; });
    // K-line push requests are accepted without a reply; bars go out only through pushKLineBar.
    setHandler(int(KLinePushPacketType), [](const FakeQuoteRequest&) { return QList<QByteArray>(); });
    setHandler(4, [this](const FakeQuoteRequest& request) { return QList<QByteArray>{tickHistoryReply(request)}; });
    m_tickPushTimer->setInterval(DefaultTickPushPeriodMs);
    QObject::connect(m_tickPushTimer.get(), &QTimer::timeout, m_server.get(), [this] {
        for (const QString& key : std::as_const(m_tickSubscriptions))
            pushTick(key);
    });
    setHandler(int(TickPushPacketType), [this](const FakeQuoteRequest& request) {
        subscribe(request, m_tickSubscriptions, *m_tickPushTimer);
        return QList<QByteArray>();
    });
    QObject::connect(m_indexTickerTimer.get(), &QTimer::timeout, m_server.get(), [this] { pushIndexTicker(); });
    // Fund markets get three price decimals; other markets fall back to the default inside
    // staticTableReply.
    setStaticTable(QStringLiteral("USHJ"), FundPriceDecimal, CodeDecimal, VolumeUnit);
    setStaticTable(QStringLiteral("USZJ"), FundPriceDecimal, CodeDecimal, VolumeUnit);
    setLoginHandler([this](const QByteArray&) { return defaultLoginReply(); });
    // m_market is still null here, so the canned rows enter no simulation until simulate() is
    // called.
    setRows(cannedRows());
    // Search covers the whole code table while only the canned rows are served, until setCodeTable
    // replaces both.
    m_searchCodes = FakeCodeTable::entries();
}

FakeQuoteServer::~FakeQuoteServer()
{
    // The sockets must not call back into connections that are going away.
    for (const auto& connection : m_connections) {
        if (connection->socket) {
            QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
            delete connection->socket;
        }
    }
}

bool FakeQuoteServer::listen(quint16 port)
{
    // Binds to the loopback interface only; port 0 lets the system pick one, which port() reports
    // afterwards.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 FakeQuoteServer::port() const { return m_server->serverPort(); }

void FakeQuoteServer::stopListening()
{
    // Closing stops new connections; dropConnections then aborts the ones already open.
    m_server->close();
    dropConnections();
}

bool FakeQuoteServer::isListening() const { return m_server->isListening(); }

// A null handler removes the id, so answer() still logs such requests but sends nothing back.
void FakeQuoteServer::setHandler(int requestId, Handler handler)
{
    if (handler)
        m_handlers.insert(requestId, std::move(handler));
    else
        m_handlers.remove(requestId);
}

void FakeQuoteServer::setLoginHandler(LoginHandler handler) { m_loginHandler = std::move(handler); }

// Replaces all rows; m_rowKeys keeps first-seen order for list pages and lookups, and a repeated
// key keeps only its last row.
void FakeQuoteServer::setRows(const QList<Row>& rows)
{
    m_rows.clear();
    m_rowKeys.clear();
    for (const Row& row : rows) {
        const QString key = row.value(StockKeyField).toString();
        if (!m_rows.contains(key))
            m_rowKeys.append(key);
        m_rows.insert(key, row);
        addToMarket(row);
    }
}

void FakeQuoteServer::simulate(quint64 seed)
{
    // Replaces any previous market and seeds it with every current row, so from here on shown()
    // and every reply and push read through the market.
    m_market = std::make_unique<FakeMarket>(seed, m_now);
    for (const Row& row : std::as_const(m_rows))
        addToMarket(row);
}

void FakeQuoteServer::addToMarket(const Row& row)
{
    // A contract is added at its previous settlement (field 66), any other row at its previous
    // close (field 6), each with its volume.
    if (m_market)
        m_market->add(row.value(StockKeyField).toString(), row.value(66, row.value(6)).toDouble(), row.value(13).toDouble());
}

FakeQuoteServer::Row FakeQuoteServer::shown(const Row& row) const
{
    // m_rows keeps the rows as they were set; only what goes out passes through the market.
    return m_market ? m_market->quote(row) : row;
}

void FakeQuoteServer::setListMembers(const QString& listKey, const QStringList& stockKeys)
{
    m_listMembers.insert(listKey, stockKeys);
}

void FakeQuoteServer::setStaticTable(const QString& market, int priceDecimal, int codeDecimal, int volumeUnit)
{
    m_staticTables.insert(market, staticTableText(market, priceDecimal, codeDecimal, volumeUnit));
}

QList<FakeQuoteServer::Row> FakeQuoteServer::cannedRows()
{
    // Three indices and three A shares; USZA000001 closes at its previous close, so its move is
    // zero.
    return {
        stock(QStringLiteral("USHI1A0001"), QStringLiteral("上证指数"), 3051.27, 3040.16, 312450000, 398120000000),
        stock(QStringLiteral("USZI399001"), QStringLiteral("深证成指"), 9412.58, 9450.02, 401230000, 512340000000),
        stock(QStringLiteral("USZI399006"), QStringLiteral("创业板指"), 1843.77, 1839.10, 120400000, 187650000000),
        stock(QStringLiteral("USHA600000"), QStringLiteral("示例银行"), 7.12, 7.08, 25341200, 180213000),
        stock(QStringLiteral("USHA600519"), QStringLiteral("示例酒业"), 1688.00, 1702.50, 2134500, 3604012000),
        stock(QStringLiteral("USZA000001"), QStringLiteral("示例科技"), 10.45, 10.45, 63452100, 663081000),
    };
}

QList<FakeQuoteServer::Row> FakeQuoteServer::futuresRows()
{
    // Not among the default rows: three contracts with three index rows built by stock().
    return {
        contract(QStringLiteral("UIFFIF2412"), QStringLiteral("沪深2412"), 3519.8, 3502.6, 231456, 86421),
        contract(QStringLiteral("UIFFIH2412"), QStringLiteral("上证2412"), 2508.4, 2497.0, 98234, 41235),
        contract(QStringLiteral("UIFFIC2412"), QStringLiteral("中证2412"), 5488.6, 5510.2, 142318, 52107),
        stock(QStringLiteral("USZI399300"), QStringLiteral("沪深300"), 3509.64, 3498.25, 152340000, 265120000000),
        stock(QStringLiteral("USHI1B0016"), QStringLiteral("上证50"), 2501.93, 2495.70, 45120000, 61230000000),
        stock(QStringLiteral("USHI1B0905"), QStringLiteral("中证500"), 5502.31, 5480.12, 98760000, 132450000000),
    };
}

void FakeQuoteServer::setCodeTable(const QList<FakeCodeTable::Entry>& codes)
{
    // Search entries and served rows come from the same codes.
    m_searchCodes = codes;
    setRows(rowsOf(codes));
}

QList<FakeQuoteServer::Row> FakeQuoteServer::rowsOf(const QList<FakeCodeTable::Entry>& codes)
{
    QList<Row> rows;
    for (const FakeCodeTable::Entry& entry : codes) {
        const double move = dayMoveOf(entry.code);
        // A previous close of 10 with a move of +0.0123 gives latest 10.123 and volume floor(3e7 /
        // sqrt(10) * 1.0492), about 9953586; the amount is volume times latest.
        const double latest = std::round(entry.previousClose * (1 + move) * 1000) / 1000;
        // Busier the cheaper: a few million shares for a ten-yuan stock.
        const double volume = std::floor(3e7 / std::sqrt(qMax(entry.previousClose, 0.01)) * (1 + 4 * std::abs(move)));
        rows.append(stock(entry.stockKey(), entry.name, latest, entry.previousClose, volume, volume * latest));
    }
    return rows;
}

QList<FakeQuoteServer::Row> FakeQuoteServer::overseasRows()
{
    // Keeps only entries of the markets UHKM, UNQS and UNYN.
    QList<FakeCodeTable::Entry> overseas;
    for (const FakeCodeTable::Entry& entry : FakeCodeTable::entries()) {
        if (entry.market == QLatin1String("UHKM") || entry.market == QLatin1String("UNQS")
            || entry.market == QLatin1String("UNYN"))
            overseas.append(entry);
    }
    QList<Row> rows = rowsOf(overseas);
    // Share counts start at 2e8 and grow 1.6 times per row until they reach 2e10, then start over,
    // so neighbouring rows differ in market value.
    double shares = 2.0e8;
    for (Row& row : rows) {
        const double latest = row.value(10).toDouble();
        // Earnings at latest / 18.5 and net assets at latest / 3.2, so fields 2034120 and 1149395
        // come out near 18.5 and 3.2 after rounding; the 0.01 floor keeps very cheap codes from
        // dividing by zero.
        const double earnings = std::round(latest / 18.5 * 100) / 100;
        const double netAssets = std::round(latest / 3.2 * 100) / 100;
        row.insert(402, shares);
        row.insert(3541450, shares * latest);
        row.insert(1005, netAssets);
        row.insert(2034120, std::round(latest / qMax(earnings, 0.01) * 100) / 100);
        row.insert(1149395, std::round(latest / qMax(netAssets, 0.01) * 100) / 100);
        // UHK keys get only field 619; the others get fields 1566 and 1002, a one-level book one
        // cent either side of the latest, and fields 95 and 96 at 1.32 and 0.71 times the latest.
        if (row.value(StockKeyField).toString().startsWith(QLatin1String("UHK"))) {
            row.insert(619, shares * earnings);
        } else {
            row.insert(1566, shares * earnings);
            row.insert(1002, earnings);
            row.insert(24, latest - 0.01);
            row.insert(25, 300.0);
            row.insert(30, latest + 0.01);
            row.insert(31, 200.0);
            row.insert(49, 100.0);
            row.insert(95, std::round(latest * 1.32 * 100) / 100);
            row.insert(96, std::round(latest * 0.71 * 100) / 100);
        }
        shares = shares < 2.0e10 ? shares * 1.6 : 2.0e8;
    }
    return rows;
}

QByteArray FakeQuoteServer::defaultLoginReply() const
{
    // Type A with a zero verify code and the server clock in seconds, the lines joined by CRLF.
    return loginReply('A', "VerifyCode=0\r\nS-Time=" + QByteArray::number(m_now()));
}

// A null code or an absent time leaves its line out, so both absent give an empty text, while an
// empty non-null code still writes "VerifyCode=".
QByteArray FakeQuoteServer::verifyText(const QByteArray& code, std::optional<qint64> serverTime)
{
    QByteArrayList lines;
    if (!code.isNull())
        lines.append("VerifyCode=" + code);
    if (serverTime)
        lines.append("S-Time=" + QByteArray::number(*serverTime));
    return lines.join("\r\n");
}

// Takes a free loopback port from the system and releases it at once, so connecting to it is
// refused until something else binds it.
quint16 FakeQuoteServer::refusingPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QByteArray FakeQuoteServer::recordTableReply(const FakeQuoteRequest& request) const
{
    // Codes without a row are skipped, so the reply can hold fewer records than codes asked.
    const QList<quint32> fields = askedFieldsWithKey(request);
    const QString market = request.value(QStringLiteral("market"));
    QList<Row> rows;
    for (const QString& code : request.list(QStringLiteral("codelist"))) {
        const auto row = m_rows.constFind(market + code);
        if (row != m_rows.cend())
            rows.append(shown(*row));
    }
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(recordTable(rows, fields))
        .payload();
}

QByteArray FakeQuoteServer::followUpReply(const FakeQuoteRequest& request) const
{
    // Unlike recordTableReply, repeated datatype ids are sent once, and every asked code gets a
    // record: an unknown one carries only its key, the other cells going out as NoValue.
    QList<quint32> fields;
    for (const QString& id : request.list(QStringLiteral("datatype"))) {
        bool ok = false;
        const quint32 field = id.toUInt(&ok);
        if (ok && !fields.contains(field))
            fields.append(field);
    }
    if (!fields.contains(StockKeyField))
        fields.prepend(StockKeyField);
    const QString market = request.value(QStringLiteral("market"));
    QList<Row> rows;
    for (const QString& code : request.list(QStringLiteral("codelist"))) {
        const auto row = m_rows.constFind(market + code);
        rows.append(row != m_rows.cend() ? shown(*row) : Row{{StockKeyField, market + code}});
    }
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(recordTable(rows, fields))
        .payload();
}

void FakeQuoteServer::subscribeQuotes(const FakeQuoteRequest& request)
{
    // Subscriptions are shared by all connections: the latest add of a key sets its fields, and
    // any action other than add removes the codes. Ids that do not parse become field 0, since
    // toUInt returns 0 on failure.
    const QString market = request.value(QStringLiteral("market"));
    const bool add = request.value(QStringLiteral("action")) == QLatin1String("add");
    QList<quint32> fields;
    for (const QString& id : request.list(QStringLiteral("datatype")))
        fields.append(id.toUInt());
    for (const QString& code : request.list(QStringLiteral("codelist"))) {
        if (add)
            m_quoteSubscriptions.insert(market + code, fields);
        else
            m_quoteSubscriptions.remove(market + code);
    }
    if (m_quoteSubscriptions.isEmpty())
        m_quotePushTimer->stop();
    else if (!m_quotePushTimer->isActive())
        m_quotePushTimer->start();
}

void FakeQuoteServer::setQuotePushPeriod(int milliseconds)
{
    m_quotePushTimer->setInterval(milliseconds);
}

QStringList FakeQuoteServer::quoteSubscriptions() const
{
    // Sorted, so the order does not depend on the hash.
    QStringList keys = m_quoteSubscriptions.keys();
    keys.sort();
    return keys;
}

void FakeQuoteServer::pushQuotes()
{
    for (auto subscription = m_quoteSubscriptions.cbegin(); subscription != m_quoteSubscriptions.cend();
         ++subscription) {
        // find, not constFind: fixture rows change in place, so each push builds on the previous
        // one.
        const auto row = m_rows.find(subscription.key());
        if (row == m_rows.end())
            continue;
        // A simulated row moves with the market's clock; a fixture row one trade a push.
        if (!m_market && isContract(subscription.key()))
            tradeContractTickUp(*row);
        else if (!m_market)
            tradeCentUp(*row);
        QList<quint32> fields = subscription.value();
        // The key column is added per push without changing the stored subscription.
        if (!fields.contains(StockKeyField))
            fields.prepend(StockKeyField);
        // One push frame per subscribed key, each written to every logged-in connection.
        push({shown(*row)}, fields, PushPacketType);
    }
}

void FakeQuoteServer::setIndexTickerPeriod(int milliseconds)
{
    // A period of zero or less stops the ticker; a positive one starts or restarts it at that
    // interval.
    if (milliseconds > 0)
        m_indexTickerTimer->start(milliseconds);
    else
        m_indexTickerTimer->stop();
}

void FakeQuoteServer::pushIndexTicker()
{
    QList<Row> indices;
    // Only these three index keys; any without a row is left out, and with none of them a table
    // without records is still pushed.
    for (const QString& key : {QStringLiteral("USHI1A0001"), QStringLiteral("USZI399001"), QStringLiteral("USZI399006")}) {
        if (const auto found = row(key))
            indices.append(*found);
    }
    push(indices, {StockKeyField, 10, 6, 19});
}

QStringList FakeQuoteServer::quoteSubscriptionsOf(int connection) const
{
    // Replays this connection's own subscribe requests in log order, unlike m_quoteSubscriptions,
    // which merges all connections: add inserts, any other action removes, so add A, add B, delete
    // A leaves B.
    QSet<QString> keys;
    for (const FakeQuoteRequest& request : m_requests) {
        if (request.connection != connection || request.id() != int(PushPacketType))
            continue;
        const QString market = request.value(QStringLiteral("market"));
        const bool add = request.value(QStringLiteral("action")) == QLatin1String("add");
        for (const QString& code : request.list(QStringLiteral("codelist"))) {
            if (add)
                keys.insert(market + code);
            else
                keys.remove(market + code);
        }
    }
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    return sorted;
}

QHash<QString, int> FakeQuoteServer::quoteSubscribeCountsOf(int connection) const
{
    QHash<QString, int> counts;
    // Counts every add request per key, repeats included, so subscribing the same code twice gives
    // 2; deletes never lower a count.
    for (const FakeQuoteRequest& request : m_requests) {
        if (request.connection != connection || request.id() != int(PushPacketType)
            || request.value(QStringLiteral("action")) != QLatin1String("add"))
            continue;
        for (const QString& code : request.list(QStringLiteral("codelist")))
            ++counts[request.value(QStringLiteral("market")) + code];
    }
    return counts;
}

std::optional<FakeQuoteServer::Row> FakeQuoteServer::row(const QString& stockKey) const
{
    // Goes through shown(), so the result matches what a reply would carry; a missing key gives
    // nullopt.
    const auto found = m_rows.constFind(stockKey);
    return found != m_rows.cend() ? std::optional<Row>(shown(*found)) : std::nullopt;
}

// Keys whose code part (after the four market letters) is an asked code.
QByteArray FakeQuoteServer::marketLookupReply(const FakeQuoteRequest& request) const
{
    QList<Row> rows;
    // The store asks with whole stock keys after each synchronisation, with bare codes for the
    // items of an older file.
    for (const QString& asked : request.list(QStringLiteral("codelist"))) {
        for (const QString& key : m_rowKeys) {
            // Matches a whole key or the part after the four market letters, so a bare code
            // present in several markets yields one record for each, and a code asked twice is
            // listed twice.
            if (key == asked || (key.size() > 4 && key.mid(4) == asked))
                rows.append({{StockKeyField, key}});
        }
    }
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(recordTable(rows, {StockKeyField}))
        .payload();
}

QByteArray FakeQuoteServer::listPageReply(const FakeQuoteRequest& request) const
{
    // Descending unless sortorder is exactly A.
    const quint32 sortID = request.value(QStringLiteral("sortid")).toUInt();
    const bool descending = request.value(QStringLiteral("sortorder")) != QLatin1String("A");
    const QString blockID = request.value(QStringLiteral("blockid"));
    // A list set through setListMembers, found by block id or by linkcode when there is no block
    // id, takes precedence; only without one does the block's market filter apply, and an unknown
    // block matches every key.
    const auto members = m_listMembers.constFind(blockID.isEmpty() ? request.value(QStringLiteral("linkcode")) : blockID);
    const QStringList markets = marketsOfBlock(blockID);
    const auto holds = [&](const QString& key) {
        if (members != m_listMembers.cend())
            return members->contains(key);
        return markets.isEmpty() || markets.contains(key.left(4));
    };
    QList<Row> rows;
    for (const QString& key : m_rowKeys) {
        if (holds(key))
            rows.append(shown(m_rows.value(key)));
    }
    // A sort by stock key orders the codes, whatever their markets; rows without the sort field
    // go last either way.
    const auto sortValue = [sortID](const Row& row) {
        const QVariant value = row.value(sortID);
        // With the key as sort field, USZA000001 sorts as 000001, so codes interleave across
        // markets.
        return sortID == StockKeyField && value.isValid() ? QVariant(value.toString().mid(4)) : value;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const QVariant left = sortValue(a);
        const QVariant right = sortValue(b);
        // Rows lacking the field sort after those that have it in both orders; two rows both
        // lacking it compare equal and keep their order, since the sort is stable.
        if (!left.isValid() || !right.isValid())
            return left.isValid() && !right.isValid();
        const auto order = QVariant::compare(left, right);
        // Values QVariant cannot order count as neither less nor greater, so such rows keep their
        // relative order too.
        return descending ? order == QPartialOrdering::Greater : order == QPartialOrdering::Less;
    });
    // Both bounds are clamped into the sorted rows: with 6 rows, sortbegin=4 and sortcount=10 give
    // begin 4 and count 2; a negative begin becomes 0.
    const qsizetype begin = std::clamp<qsizetype>(request.value(QStringLiteral("sortbegin")).toInt(), 0, rows.size());
    const qsizetype count = std::clamp<qsizetype>(request.value(QStringLiteral("sortcount")).toInt(), 0,
                                                  rows.size() - begin);
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(recordTable(rows.mid(begin, count), {StockKeyField}, {{ListTotalRowsField, qint32(rows.size())}}))
        .payload();
}

QByteArray FakeQuoteServer::staticTableReply(const FakeQuoteRequest& request) const
{
    const QString market = request.value(QStringLiteral("market"));
    const auto table = m_staticTables.constFind(market);
    // A market without a registered table gets one built on the spot with two price decimals.
    const QByteArray text = table != m_staticTables.cend()
        ? *table
        : staticTableText(market, DefaultPriceDecimal, CodeDecimal, VolumeUnit);
    return textReply(quint32(request.instance()), text);
}

QByteArray FakeQuoteServer::searchReply(const FakeQuoteRequest& request) const
{
    QStringList lines;
    // The pattern is upper-cased before matching; each hit becomes one code|name|market|initials
    // line.
    const QString pattern = request.value(QStringLiteral("pattern")).toUpper();
    for (const FakeCodeTable::Entry& entry : FakeCodeTable::search(m_searchCodes, pattern, SearchLimit))
        lines.append(QStringList{entry.code, entry.name, entry.market, entry.initials}.join(u'|'));
    // Lines joined by newline, encoded as GB18030 and closed with a single zero byte before the
    // text reply wraps them.
    return textReply(quint32(request.instance()), QStringEncoder("GB18030").encode(lines.join(u'\n')) + '\0');
}

double FakeQuoteServer::previousCloseOf(const QString& stockKey) const
{
    const auto row = m_rows.constFind(stockKey);
    // Falls back to 10.0 when the key has no row or the row lacks field 6, so intraday and tick
    // fixtures still have a base price for unknown codes.
    return row != m_rows.cend() && row->contains(6) ? row->value(6).toDouble() : 10.0;
}

QByteArray FakeQuoteServer::intradayReply(const FakeQuoteRequest& request) const
{
    const QString key = request.value(QStringLiteral("market")) + request.value(QStringLiteral("code"));
    const double previousClose = previousCloseOf(key);
    QByteArray table;
    // datetime=0 asks for the pre-settlement table and any date value, even an empty one, for a
    // past day; otherwise today's table. The same three cases go to the market when simulating and
    // to m_intradayDay otherwise.
    if (m_market && request.value(QStringLiteral("datetime")) == QLatin1String("0"))
        table = m_market->preSettlementTable(key);
    else if (m_market && !request.value(QStringLiteral("date")).isNull())
        table = m_market->pastDayTable(key, request.value(QStringLiteral("date")));
    else if (m_market)
        table = m_market->todayTable(key);
    else if (request.value(QStringLiteral("datetime")) == QLatin1String("0"))
        table = m_intradayDay.preSettlementTable(previousClose);
    else if (!request.value(QStringLiteral("date")).isNull())
        table = m_intradayDay.pastDayTable(key, previousClose, request.value(QStringLiteral("date")));
    else
        table = m_intradayDay.todayTable(key, previousClose);
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(table)
        .payload();
}

void FakeQuoteServer::setIntradayPushPeriod(int milliseconds)
{
    m_intradayPushTimer->setInterval(milliseconds);
}

void FakeQuoteServer::setCapitalFlowPushPeriod(int milliseconds)
{
    m_capitalFlowPushTimer->setInterval(milliseconds);
}

void FakeQuoteServer::pushCapitalFlow()
{
    QList<quint32> fields = {StockKeyField};
    for (const auto& [field, share] : CapitalFlowShares)
        fields.append(field);
    for (const QString& key : std::as_const(m_capitalFlowSubscriptions)) {
        const auto row = m_rows.find(key);
        if (row == m_rows.end())
            continue;
        if (m_market) {
            push({shown(*row)}, fields, CapitalFlowPushPacketType);
            continue;
        }
        // Money keeps coming in: every amount grows by a hundredth, at least 10000 yuan.
        for (const auto& [field, share] : CapitalFlowShares) {
            const double yuan = row->value(field).toDouble();
            row->insert(field, yuan + std::max(10000.0, std::floor(yuan / 100)));
        }
        push({*row}, fields, CapitalFlowPushPacketType);
    }
}

void FakeQuoteServer::pushIntradayMinute()
{
    // Each subscribed key gets a frame of its own with instance id 0.
    for (const QString& key : std::as_const(m_intradaySubscriptions)) {
        send(ReplyBuilder()
                 .setInstanceId(0)
                 .setPacketType(IntradayPushPacketType)
                 .setDataFormat(ReplyBuilder::RecordTable)
                 .setBody(m_market ? m_market->minutePush(key) : m_intradayDay.nextPush(key, previousCloseOf(key)))
                 .payload());
    }
    // Advances the fixture day once after all keys are pushed, whether or not a market is
    // simulated.
    m_intradayDay.advance();
}

QByteArray FakeQuoteServer::kLineReply(const FakeQuoteRequest& request)
{
    const QString key = request.value(QStringLiteral("market")) + request.value(QStringLiteral("code"));
    // The request id is the cycle, since every cycle id shares this handler.
    const int cycle = request.id();
    // start is a negative offset: start=-120 asks for 120 bars.
    const int count = -request.value(QStringLiteral("start")).toInt();
    const QString end = request.value(QStringLiteral("end"));
    QList<FakeKLineSeries::Bar> bars;
    if (m_market && end == QLatin1String("0"))
        bars = m_market->newestBars(key, cycle, count);
    else if (m_market)
        bars = m_market->barsEndingAt(key, cycle, count, end.toLongLong());
    else if (end == QLatin1String("0"))
        bars = count == 1 ? QList<FakeKLineSeries::Bar>{m_kLineSeries.refreshed(key, cycle)}
                          : m_kLineSeries.newest(key, cycle, count);
    else
        bars = m_kLineSeries.endingAt(key, cycle, count, end.toLongLong());
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(RecordTableBuilder::bars(bars, key.toUtf8()).build())
        .payload();
}

void FakeQuoteServer::pushKLineBar(const QString& stockKey)
{
    send(ReplyBuilder()
             .setInstanceId(0)
             .setPacketType(KLinePushPacketType)
             .setDataFormat(ReplyBuilder::RecordTable)
             .setBody(RecordTableBuilder::bars(m_market ? m_market->newestBars(stockKey, 5, 1)
                                                        : QList<FakeKLineSeries::Bar>{m_kLineSeries.bars(stockKey, 5).last()},
                                               stockKey.toUtf8())
                          .build())
             .payload());
}

QByteArray FakeQuoteServer::tickHistoryReply(const FakeQuoteRequest& request)
{
    const QString key = request.value(QStringLiteral("market")) + request.value(QStringLiteral("code"));
    // The fixture series is set to today from the clock before reading, even when a market is
    // simulated.
    m_tickSeries.setDay(m_now());
    const int count = -request.value(QStringLiteral("start")).toInt();
    RecordTableBuilder table;
    // The key travels once as a table extension, so records carry only the asked fields, without
    // the key column askedFieldsWithKey would add.
    table.extension(StockKeyField, RecordTableBuilder::Text, key.toUtf8(), RecordTableBuilder::Utf8);
    addRecords(table,
               m_market ? m_market->newestTrades(key, count) : m_tickSeries.newest(key, previousCloseOf(key), count),
               askedFields(request));
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::RecordTable)
        .setBody(table.build())
        .payload();
}

void FakeQuoteServer::setTickPushPeriod(int milliseconds)
{
    m_tickPushTimer->setInterval(milliseconds);
}

void FakeQuoteServer::pushTick(const QString& stockKey)
{
    m_tickSeries.setDay(m_now());
    // Fields pushed for every trade; contracts add field 71.
    QList<quint32> fields = {StockKeyField, 1, 10, 12, 13, 18, 49};
    if (isContract(stockKey))
        fields.append(71);
    if (m_market) {
        pushMarketTrades(stockKey, fields);
        return;
    }
    // Without a market, each call pushes exactly one newly made trade.
    push({m_tickSeries.next(stockKey, previousCloseOf(stockKey))}, fields, TickPushPacketType);
}

QByteArray FakeQuoteServer::newsTreeReply(const FakeQuoteRequest& request)
{
    NewsTreeBuilder tree;
    const QList<std::pair<quint16, const char*>> columns = {
        {14339, "个股资讯"}, {14340, "行业资讯"}, {14341, "公司公告"},
        {14349, "期指资讯"}, {14355, "市场评论"}, {14356, "市场要闻"},
    };
    // Each node's name is its column title followed by a link template.
    for (const auto& [id, name] : columns)
        tree.addNode(id, QString::fromUtf8(name) + QStringLiteral("http://127.0.0.1:18601/news/%3/{guid}.html?from=tree"));
    return ReplyBuilder()
        .setInstanceId(quint32(request.instance()))
        .setDataFormat(ReplyBuilder::Zlib | ReplyBuilder::Xml)
        .setBody(ReplyBuilder::zlib(ReplyBuilder::items({tree.build()})))
        .payload();
}

QByteArray FakeQuoteServer::newsColumnReply(const FakeQuoteRequest& request)
{
    const QString code = request.value(QStringLiteral("code"));
    NewsColumnBuilder column;
    // The stock is the first six characters of the code.
    column.setInfoId(request.value(QStringLiteral("textid")).toLongLong()).setStock(code.left(6));
    const qint64 newest = QDateTime(QDate(2024, 12, 30), QTime(15, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    // Oldest first, as the server lists them.
    for (int i = 4; i >= 0; --i)
        column.addItem(newest - i * 3600, QStringLiteral("%1 示例资讯 %2").arg(code).arg(i + 1), QString::number(900001 + i));
    return textReply(quint32(request.instance()), column.build());
}

QByteArray FakeQuoteServer::textReply(quint32 instance, const QByteArray& text)
{
    // Every text reply is a single item, zlib-compressed and flagged Zlib and Text.
    return ReplyBuilder()
        .setInstanceId(instance)
        .setDataFormat(ReplyBuilder::Zlib | ReplyBuilder::Text)
        .setBody(ReplyBuilder::zlib(ReplyBuilder::items({text})))
        .payload();
}

// Type, no encode text, the unread byte, then the authInfo lines.
QByteArray FakeQuoteServer::loginReply(char type, const QByteArray& authInfo)
{
    // A text of 12 bytes gives the head: type byte, 00 00, 00, then 0C 00, followed by the text.
    return QByteArray(1, type) + little16(0) + '\0' + little16(qint16(authInfo.size())) + authInfo;
}

QByteArray FakeQuoteServer::recordTable(const QList<Row>& rows, const QList<quint32>& fields,
                                        const QMap<qint32, qint32>& extension)
{
    RecordTableBuilder table;
    // Extensions go in before the records, each as an integer under its id.
    for (auto item = extension.cbegin(); item != extension.cend(); ++item)
        table.extension(item.key(), RecordTableBuilder::Integer, RecordTableBuilder::integer(item.value()));
    addRecords(table, rows, fields);
    return table.build();
}

void FakeQuoteServer::sendRawTo(int connection, const QByteArray& bytes)
{
    // Out-of-range indices and sockets that are not connected are ignored without notice.
    if (connection < 0 || connection >= connectionCount())
        return;
    const QPointer<QTcpSocket>& socket = m_connections[connection]->socket;
    if (socket && socket->state() == QAbstractSocket::ConnectedState)
        socket->write(bytes);
}

void FakeQuoteServer::sendTo(int connection, const QByteArray& payload)
{
    sendRawTo(connection, QuoteFrameBuilder::frame(payload));
}

// The client reads its first payload as the login reply: a push must never come before it.
void FakeQuoteServer::send(const QByteArray& payload)
{
    // Framed once, then written to each logged-in connection.
    const QByteArray frame = QuoteFrameBuilder::frame(payload);
    for (const auto& connection : m_connections) {
        if (connection->loggedIn)
            sendRawTo(connection->index, frame);
    }
}

void FakeQuoteServer::answerLogin(int connection, const QByteArray& reply)
{
    // An empty reply sends nothing and leaves the connection logged out, so pushes keep skipping
    // it.
    if (connection < 0 || connection >= connectionCount() || !isOpen(connection) || reply.isEmpty())
        return;
    sendTo(connection, reply);
    m_connections[connection]->loggedIn = true;
}

bool FakeQuoteServer::isLoggedIn(int connection) const
{
    return connection >= 0 && connection < connectionCount() && m_connections[connection]->loggedIn;
}

void FakeQuoteServer::sendRaw(const QByteArray& bytes)
{
    // Unlike send(), this ignores the login state and writes the bytes unframed to every connected
    // socket.
    for (const auto& connection : m_connections) {
        if (connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState)
            connection->socket->write(bytes);
    }
}

void FakeQuoteServer::push(const QList<Row>& rows, const QList<quint32>& fields, quint32 packetType)
{
    send(ReplyBuilder()
             .setInstanceId(0)
             .setPacketType(packetType)
             .setDataFormat(ReplyBuilder::RecordTable)
             .setBody(recordTable(rows, fields))
             .payload());
}

void FakeQuoteServer::sendServerInit(const QByteArray& text)
{
    send(textReply(ServerInitInstance, text));
}

void FakeQuoteServer::dropConnections()
{
    // abort() closes at once and discards anything not yet written.
    for (const auto& connection : m_connections) {
        if (connection->socket)
            connection->socket->abort();
    }
}

void FakeQuoteServer::dropAfterRaw(const QByteArray& bytes)
{
    // Written to every connected socket, logged in or not, before the disconnect.
    sendRaw(bytes);
    for (const auto& connection : m_connections) {
        // Unlike abort(), what was written still goes out before the close.
        if (connection->socket && connection->socket->state() == QAbstractSocket::ConnectedState)
            connection->socket->disconnectFromHost();
    }
}

QStringList FakeQuoteServer::requestTexts() const
{
    // Every parsed request of every connection in arrival order; login payloads never reach
    // m_requests, so none are listed.
    QStringList texts;
    for (const FakeQuoteRequest& request : m_requests)
        texts.append(request.text);
    return texts;
}

QList<QByteArray> FakeQuoteServer::loginPackets() const
{
    QList<QByteArray> packets;
    // The first frame of each connection that has sent one, in connection order.
    for (const auto& connection : m_connections) {
        if (!connection->frames.isEmpty())
            packets.append(connection->frames.first());
    }
    return packets;
}

QList<QByteArray> FakeQuoteServer::framesOf(int connection) const
{
    return connection >= 0 && connection < connectionCount() ? m_connections[connection]->frames : QList<QByteArray>();
}

int FakeQuoteServer::openConnectionCount() const
{
    int open = 0;
    for (int connection = 0; connection < connectionCount(); ++connection)
        open += isOpen(connection) ? 1 : 0;
    return open;
}

bool FakeQuoteServer::isOpen(int connection) const
{
    if (connection < 0 || connection >= connectionCount())
        return false;
    const QPointer<QTcpSocket>& socket = m_connections[connection]->socket;
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

void FakeQuoteServer::accept()
{
    // Drains every pending socket; indices follow accepting order and are never reused, since
    // m_connections only grows.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_unique<Connection>();
        connection->index = connectionCount();
        connection->socket = socket;
        Connection* target = connection.get();
        m_connections.push_back(std::move(connection));
        // The socket is the context object, so this connection ends with the socket, while the
        // Connection stays in m_connections with a null QPointer.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, target] { read(*target); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeQuoteServer::read(Connection& connection)
{
    connection.buffer.append(connection.socket->readAll());
    while (connection.buffer.size() >= FrameHeadSize) {
        const QByteArray& buffer = connection.buffer;
        bool ok = false;
        // The eight characters after the marker give the payload length in hexadecimal: 0000001A
        // means 26 bytes.
        const qsizetype length = buffer.mid(4, 8).toLongLong(&ok, 16);
        // A bad head records a protocol error, drops the buffered bytes and aborts the connection.
        if (!buffer.startsWith("\xFD\xFD\xFD\xFD") || !ok || buffer[12] != '\0' || length <= 0
            || length > MaximumPayloadSize) {
            fail(connection, QStringLiteral("connection %1: bad frame head %2")
                                 .arg(connection.index)
                                 .arg(QString::fromLatin1(buffer.first(FrameHeadSize).toHex())));
            return;
        }
        // A partial payload waits for the next readyRead; its head stays buffered and is checked
        // again then.
        if (buffer.size() - FrameHeadSize < length)
            return;
        const QByteArray payload = buffer.mid(FrameHeadSize, length);
        connection.buffer.remove(0, FrameHeadSize + length);
        take(connection, payload);
        // Stops when handling the payload has left the socket gone.
        if (!connection.socket)
            return;
    }
}

void FakeQuoteServer::take(Connection& connection, const QByteArray& payload)
{
    connection.frames.append(payload);
    // Login scripts, when set, take precedence over held replies and the login handler for the
    // first frame; connection n uses script n, and connections beyond the list reuse the last
    // script.
    if (connection.frames.size() == 1 && !m_loginScripts.isEmpty()) {
        const LoginScript& script = m_loginScripts.at(qMin(connection.index, int(m_loginScripts.size()) - 1));
        answerLogin(connection.index, loginReply('A', script.authInfo));
        if (script.dropAfterReply)
            connection.socket->disconnectFromHost();
        return;
    }
    // While replies are held, the login goes unanswered, so the connection stays logged out and
    // receives no pushes.
    if (connection.frames.size() == 1 && m_repliesHeld)
        return;
    if (connection.frames.size() == 1) {
        answerLogin(connection.index, m_loginHandler ? m_loginHandler(payload) : QByteArray());
        return;
    }
    answer(connection, payload);
}

void FakeQuoteServer::answer(Connection& connection, const QByteArray& payload)
{
    const FakeQuoteRequest request = FakeQuoteRequest::parse(connection.index, QString::fromUtf8(payload));
    // Every request after the login is logged before dispatch, even without a handler, so its
    // position in m_requests is the key for held replies.
    m_requests.append(request);
    // A copy: the script may replace scripts.
    const Handler handler = m_handlers.value(request.id());
    if (!handler)
        return;
    const QList<QByteArray> replies = handler(request);
    if (m_repliesHeld) {
        // Held replies are keyed by the request's position in the log; a handler returning nothing
        // stores no entry.
        if (!replies.isEmpty())
            m_heldReplies.insert(int(m_requests.size()) - 1, QuoteFrameBuilder::frames(replies));
        return;
    }
    for (const QByteArray& reply : replies)
        connection.socket->write(QuoteFrameBuilder::frame(reply));
}

void FakeQuoteServer::fail(Connection& connection, const QString& error)
{
    // Records the error, clears the buffer so no stale bytes are parsed again, and aborts the
    // socket.
    m_protocolErrors.append(error);
    connection.buffer.clear();
    connection.socket->abort();
}

// The trades since the last push of the key (the newest alone at first); none between sessions.
void FakeQuoteServer::pushMarketTrades(const QString& stockKey, const QList<quint32>& fields)
{
    const auto pushed = m_lastPushedTrade.constFind(stockKey);
    // The field 1 value of the last pushed trade marks where to resume, so each push carries only
    // newer trades and none goes out twice.
    QList<Row> trades = pushed != m_lastPushedTrade.cend() ? m_market->tradesAfter(stockKey, *pushed)
                                                           : m_market->newestTrades(stockKey, 1);
    if (trades.isEmpty())
        return;
    m_lastPushedTrade.insert(stockKey, trades.last().value(1).toLongLong());
    // Market trades are stamped with the key so clients can match them.
    for (Row& trade : trades)
        trade.insert(StockKeyField, stockKey);
    push(trades, fields, TickPushPacketType);
}
