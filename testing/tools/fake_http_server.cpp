// The fake HTTP services for the run command, on 127.0.0.1: the passport service (account
// verification and tourist registration), the self-stock service with the endpoints' codec
// table, the notice service, the Hong Kong news feed, the pages of the web services and
// applications, the broker service (the demo and simulated brokers, whose trade server is
// 127.0.0.1 at --trade-port), its add-broker page, the trading-day calendar (every weekday of
// the asked year) and the new-share calendar (the trade server's new shares, dated today).
// Unknown paths answer 404. With --data-dir the self-stock list is kept in a file of that folder,
// so a user's list outlives the run.
#include "FakeAddBrokerPage.h"
#include "FakeBrokerService.h"
#include "FakeHttpServer.h"
#include "FakeNewsFeedServer.h"
#include "FakeNewShareCalendar.h"
#include "FakeNoticeServer.h"
#include "FakePassportServer.h"
#include "FakeSelfStockServer.h"
#include "FakeTradeCalendarService.h"
#include "FakeWebPagesServer.h"

#include "Platform/Endpoints.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake HTTP services on 127.0.0.1"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."), QStringLiteral("port"),
                      QStringLiteral("18601")});
    parser.addOption({QStringLiteral("data-dir"), QStringLiteral("Folder that keeps the self-stock list between runs."),
                      QStringLiteral("folder")});
    parser.addOption({QStringLiteral("trade-port"), QStringLiteral("Port of the listed brokers' trade server."),
                      QStringLiteral("port"), QString::number(FakeBrokerService::DefaultTradePort)});
    parser.process(application);

    QTextStream err(stderr);
    bool tradePortOk = false;
    const uint tradePort = parser.value(QStringLiteral("trade-port")).toUInt(&tradePortOk);
    if (!tradePortOk || tradePort == 0 || tradePort > 65535) {
        err << "fake HTTP server: not a trade server port: " << parser.value(QStringLiteral("trade-port")) << Qt::endl;
        return 1;
    }
    bool ok = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
    FakeHttpServer server;
    FakePassportServer passport(server);
    FakeSelfStockServer selfStocks(server, Endpoints::sharedInstance().selfStockCodecTable());
    FakeNoticeServer notices(server);
    FakeNewsFeedServer newsFeed(server);
    FakeWebPagesServer webPages(server);
    FakeBrokerService brokers(server, quint16(tradePort));
    FakeAddBrokerPage addBrokerPage(server, FakeBrokerService::demoBroker(quint16(tradePort)));
    FakeTradeCalendarService tradeCalendar(server);
    FakeNewShareCalendar newShareCalendar(server);
    const QString dataFolder = parser.value(QStringLiteral("data-dir"));
    if (!dataFolder.isEmpty() && !selfStocks.setStorage(QDir(dataFolder).filePath(QStringLiteral("self-stocks.txt")))) {
        err << "fake HTTP server: cannot read the self-stock list in " << dataFolder << Qt::endl;
        return 1;
    }
    if (!ok || port > 65535 || !server.listen(quint16(port))) {
        err << "fake HTTP server: cannot listen on 127.0.0.1:" << parser.value(QStringLiteral("port")) << Qt::endl;
        return 1;
    }
    err << "fake HTTP server: listening on " << server.baseAddress() << Qt::endl;
    return application.exec();
}
