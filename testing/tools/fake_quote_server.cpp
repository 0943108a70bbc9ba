// The fake quote server for the run command: logs every client in, answers "id=7" list pages
// (the three index lists, the four hot-sector blocks and each sector's members among them, the
// Hong Kong and US lists), "id=1" data requests, "id=30" capital-flow requests, "id=9" market
// lookups and "id=8" searches from the code table (a few hundred A shares, indices, sectors,
// funds, Hong Kong and US codes, with index-futures contracts and the indices under them; the
// contracts are found too), "id=3" intraday curves and "id=32" static code tables, pushes
// subscribed quotes, minutes, trades and capital flow, and records the rest, on 127.0.0.1. Its
// data come from a simulated market drawn from a seed (--seed), on the machine's date and clock.
// Every few seconds it pushes the three status-bar indices as they stand, so that a running
// program shows live tickers while their market trades.
#include "quote/FakeQuoteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The code table's rows with the fields the self lists and the small list sort and compute by,
// and the index-futures contracts with the indices under them.
QList<FakeQuoteServer::Row> runRows()
{
    QList<FakeQuoteServer::Row> rows = FakeQuoteServer::rowsOf(FakeCodeTable::entries());
    double shares = 1.0e9;
    for (FakeQuoteServer::Row& row : rows) {
        const double volume = row.value(13).toDouble();
        row.insert(14, std::floor(volume * 0.55));
        row.insert(402, shares);
        row.insert(619, shares * 0.31);
        row.insert(1005, 4.2);
        row.insert(3541450, shares * row.value(10).toDouble());
        shares = shares < 1.0e11 ? shares * 1.7 : 1.0e9;
    }
    for (const FakeQuoteServer::Row& overseas : FakeQuoteServer::overseasRows()) {
        for (FakeQuoteServer::Row& row : rows) {
            if (row.value(5) == overseas.value(5))
                row.insert(overseas);
        }
    }
    const auto has = [&rows](const QString& key) {
        return std::any_of(rows.begin(), rows.end(), [&](const FakeQuoteServer::Row& row) { return row.value(5) == key; });
    };
    for (const FakeQuoteServer::Row& row : FakeQuoteServer::futuresRows()) {
        if (!has(row.value(5).toString()))
            rows.append(row);
    }
    return rows;
}

// The code table and the index-futures contracts, so that the keyboard spirit finds a contract
// by its code (or the initials of its name) too.
QList<FakeCodeTable::Entry> searchCodes()
{
    const QHash<QString, QString> initials{{u"沪深2412"_s, u"HS2412"_s},
                                           {u"上证2412"_s, u"SZ2412"_s},
                                           {u"中证2412"_s, u"ZZ2412"_s}};
    QList<FakeCodeTable::Entry> codes = FakeCodeTable::entries();
    for (const FakeQuoteServer::Row& row : FakeQuoteServer::futuresRows()) {
        const QString key = row.value(5).toString();
        if (!key.startsWith(u"UIFF"_s))
            continue;
        const QString name = row.value(55).toString();
        codes.append({key.left(4), key.mid(4), name, initials.value(name), row.value(66).toDouble()});
    }
    return codes;
}

// The sector indices of the code table with a few member stocks each.
const QList<std::pair<QString, QStringList>>& sectorMembers()
{
    static const QList<std::pair<QString, QStringList>> sectors{
        {u"USHI880471"_s, {u"USHA600036"_s, u"USHA601398"_s, u"USHA601988"_s, u"USHA601939"_s, u"USHA600000"_s, u"USZA000001"_s, u"USZA002142"_s}},
        {u"USHI880472"_s, {u"USHA600030"_s, u"USHA601211"_s, u"USHA600837"_s, u"USHA600999"_s, u"USZA000776"_s, u"USHA601688"_s}},
        {u"USHI880473"_s, {u"USHA601318"_s, u"USHA601601"_s, u"USHA601628"_s, u"USHA601336"_s, u"USHA601319"_s}},
        {u"USHI880380"_s, {u"USHA600519"_s, u"USHA600809"_s, u"USZA000858"_s, u"USZA000568"_s, u"USZA002304"_s, u"USZA000596"_s}},
        {u"USHI880400"_s, {u"USHA600276"_s, u"USHA603259"_s, u"USHA600436"_s, u"USZA000538"_s, u"USZA300015"_s, u"USHA600196"_s}},
        {u"USHI880491"_s, {u"USHA688981"_s, u"USHA688012"_s, u"USHA603501"_s, u"USHA603986"_s, u"USZA002371"_s, u"USHA688008"_s}},
        {u"USHI880456"_s, {u"USHA600900"_s, u"USHA600011"_s, u"USHA600795"_s, u"USHA600886"_s, u"USHA601985"_s, u"USZA003816"_s}},
        {u"USHI880482"_s, {u"USHA600048"_s, u"USZA000002"_s, u"USZA001979"_s, u"USHA600383"_s, u"USHA601155"_s}},
        {u"USHI880390"_s, {u"USHA600104"_s, u"USZA002594"_s, u"USHA601633"_s, u"USZA000625"_s, u"USHA600741"_s}},
        {u"USHI880318"_s, {u"USHA600019"_s, u"USZA000708"_s, u"USZA000709"_s, u"USZA000898"_s, u"USHA600010"_s}},
        {u"USHI880301"_s, {u"USHA601088"_s, u"USHA601225"_s, u"USHA600188"_s, u"USZA000983"_s}},
        {u"USHI880447"_s, {u"USHA600031"_s, u"USZA000157"_s, u"USZA000425"_s, u"USHA601100"_s}},
        {u"USHI880494"_s, {u"USHA600588"_s, u"USZA002230"_s, u"USZA000938"_s, u"USHA688111"_s}},
        {u"USHI880952"_s, {u"USHA601012"_s, u"USHA600438"_s, u"USZA002459"_s, u"USHA688599"_s, u"USZA300274"_s}},
    };
    return sectors;
}

// The Hong Kong lists (all, main board, growth board) and the US lists (all, China concept,
// well known), by block as sent in hexadecimal.
void setOverseasLists(FakeQuoteServer& server)
{
    QStringList hongKong;
    QStringList us;
    for (const FakeQuoteServer::Row& row : FakeQuoteServer::overseasRows()) {
        const QString key = row.value(5).toString();
        (key.startsWith(u"UHK"_s) ? hongKong : us).append(key);
    }
    const QStringList growth{u"UHKM01024"_s, u"UHKM01810"_s, u"UHKM03690"_s, u"UHKM09618"_s, u"UHKM09988"_s, u"UHKM09999"_s};
    QStringList mainBoard = hongKong;
    for (const QString& key : growth)
        mainBoard.removeAll(key);
    server.setListMembers(u"B"_s, hongKong);
    server.setListMembers(u"EEEE"_s, mainBoard);
    server.setListMembers(u"EEED"_s, growth);
    server.setListMembers(u"DC47"_s, us);
    server.setListMembers(u"DAF3"_s, {u"UNQSBIDU"_s, u"UNQSJD"_s, u"UNQSPDD"_s, u"UNQSNTES"_s, u"UNQSBILI"_s,
                                      u"UNQSLI"_s, u"UNYNBABA"_s, u"UNYNNIO"_s, u"UNYNXPEV"_s, u"UNYNTME"_s});
    server.setListMembers(u"D384"_s, {u"UNQSAAPL"_s, u"UNQSMSFT"_s, u"UNQSAMZN"_s, u"UNQSGOOG"_s, u"UNQSMETA"_s,
                                      u"UNQSNVDA"_s, u"UNQSTSLA"_s, u"UNYNIBM"_s, u"UNYNKO"_s, u"UNYNJPM"_s,
                                      u"UNYNWMT"_s, u"UNYNDIS"_s, u"UNYNMCD"_s, u"UNYNNKE"_s});
}

// The four sector blocks of the hot-sectors page (as sent, in hexadecimal) and the members of
// each sector.
void setSectorLists(FakeQuoteServer& server)
{
    QStringList all;
    for (const auto& [sector, members] : sectorMembers()) {
        all.append(sector);
        server.setListMembers(sector, members);
    }
    server.setListMembers(u"F026"_s, all);
    server.setListMembers(u"CE5E"_s, {u"USHI880491"_s, u"USHI880494"_s, u"USHI880952"_s});
    server.setListMembers(u"CE5F"_s, all.mid(0, 10));
    server.setListMembers(u"D388"_s, {u"USHI880471"_s, u"USHI880472"_s, u"USHI880482"_s, u"USHI880952"_s});
}
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake quote server on 127.0.0.1"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                      QStringLiteral("19601")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the simulated market."), QStringLiteral("seed"),
                      QStringLiteral("1")});
    parser.process(application);

    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    FakeQuoteServer server;
    server.setCodeTable(searchCodes());
    server.setRows(runRows());
    server.simulate(parser.value(QStringLiteral("seed")).toULongLong());
    // The major indices (block 54149).
    server.setListMembers(QStringLiteral("D385"), {QStringLiteral("UHKIHSI"), QStringLiteral("UHKIHSCEI"),
                                                   QStringLiteral("UFIIDJI"), QStringLiteral("UFIIIXIC"),
                                                   QStringLiteral("UFIISPX")});
    // The Shanghai and Shenzhen indices (block 210) and the index futures (block 56158).
    server.setListMembers(QStringLiteral("D2"),
                          {QStringLiteral("USHI1A0001"), QStringLiteral("USHI1B0016"), QStringLiteral("USHI1B0300"),
                           QStringLiteral("USHI1B0905"), QStringLiteral("USHI1B0688"), QStringLiteral("USZI399001"),
                           QStringLiteral("USZI399006"), QStringLiteral("USZI399005"), QStringLiteral("USZI399330"),
                           QStringLiteral("USZI399300")});
    server.setListMembers(QStringLiteral("DB5E"), {QStringLiteral("UIFFIF2412"), QStringLiteral("UIFFIH2412"),
                                                   QStringLiteral("UIFFIC2412")});
    setSectorLists(server);
    setOverseasLists(server);
    QTextStream err(stderr);
    if (!ok || port > 65535 || !server.listen(quint16(port))) {
        err << "fake quote server: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << Qt::endl;
        return 1;
    }
    err << "fake quote server: listening on 127.0.0.1:" << server.port() << Qt::endl;
    server.setIndexTickerPeriod(3000);
    return application.exec();
}
