// The fake quote server for the run command: logs every client in, answers "id=7" list pages,
// "id=1" data requests, "id=30" capital-flow requests, "id=9" market lookups and "id=8" searches
// from the code table (a few hundred A shares, indices, sectors, funds, Hong Kong and US codes,
// with index-futures contracts and the indices under them), "id=3" intraday curves and "id=32"
// static code tables, pushes subscribed quotes, minutes and capital flow, and records the rest,
// on 127.0.0.1. Every few seconds it pushes moved values of the three status-bar indices, so
// that a running program shows live tickers.
#include "quote/FakeQuoteServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>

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
    const auto has = [&rows](const QString& key) {
        return std::any_of(rows.begin(), rows.end(), [&](const FakeQuoteServer::Row& row) { return row.value(5) == key; });
    };
    for (const FakeQuoteServer::Row& row : FakeQuoteServer::futuresRows()) {
        if (!has(row.value(5).toString()))
            rows.append(row);
    }
    return rows;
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
    parser.process(application);

    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    FakeQuoteServer server;
    server.setCodeTable(FakeCodeTable::entries());
    server.setRows(runRows());
    // The major indices (block 54149).
    server.setListMembers(QStringLiteral("D385"), {QStringLiteral("UHKIHSI"), QStringLiteral("UHKIHSCEI"),
                                                   QStringLiteral("UFIIDJI"), QStringLiteral("UFIIIXIC"),
                                                   QStringLiteral("UFIISPX")});
    QTextStream err(stderr);
    if (!ok || port > 65535 || !server.listen(quint16(port))) {
        err << "fake quote server: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << Qt::endl;
        return 1;
    }
    err << "fake quote server: listening on 127.0.0.1:" << server.port() << Qt::endl;

    const QStringList tickerKeys = {QStringLiteral("USHI1A0001"), QStringLiteral("USZI399001"), QStringLiteral("USZI399006")};
    QList<FakeQuoteServer::Row> indices;
    for (const FakeQuoteServer::Row& row : FakeQuoteServer::rowsOf(FakeCodeTable::entries())) {
        if (tickerKeys.contains(row.value(5).toString()))
            indices.append(row);
    }
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        for (FakeQuoteServer::Row& row : indices) {
            const double step = (QRandomGenerator::global()->bounded(2001) - 1000) / 1e6;
            row[10] = row.value(10).toDouble() * (1 + step);
            row[19] = row.value(19).toDouble() + QRandomGenerator::global()->bounded(50000000);
        }
        server.push(indices, {5, 10, 6, 19});
    });
    ticker.start(3000);
    return application.exec();
}
