#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVBaseTableView.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableModel.h"
#include "GUI_Layer/AppKit/AppKitSubClass/QVTableServices.h"
#include "Deep_Layer/InstanceIdAllocator.h"
#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Platform/NotificationCenter.h"
#include "Public/QVStaticTextManager.h"

#include "FakeDataService.h"
#include "FakeTimerFactory.h"
#include "RecordingSelfStock.h"
#include "quote/FakeQuoteRequest.h"

#include <QColor>
#include <QHeaderView>
#include <QScrollBar>
#include <QThreadPool>

#include <gtest/gtest.h>

// One cell a list must show: its text and its colour.
struct ExpectedCell
{
    qint64 row;
    int column;
    QString text;
    QColor color;
};

template <class List>
void expectCells(const List& list, const QList<ExpectedCell>& cells)
{
    for (const ExpectedCell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << " / " << c.column);
        const QVListCell cell = list.tableViewCell(c.row, c.column);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.color, c.color);
    }
}

// A quote record of a list row: stock key, name and the numbers given.
inline QuoteRecord listRow(const QString& key, const QString& name, const QList<QPair<quint32, double>>& numbers = {})
{
    QuoteRecord record;
    if (!key.isEmpty())
        record.set(5, QuoteValue(key));
    if (!name.isEmpty())
        record.set(55, QuoteValue(name));
    for (const auto& [id, value] : numbers)
        record.set(id, QuoteValue(value));
    return record;
}

// The list context of a stock opened as recently viewed: the recently-viewed table (12),
// unpaged, with the stock's key, in the default order "D".
inline void expectRecentlyViewedContext(const QVariant& context, const QString& selectedCode)
{
    const QVariantMap map = context.toMap();
    const QVariantMap expected{{QStringLiteral("requesttype"), 4u}, {QStringLiteral("TableID"), 12},
                               {QStringLiteral("sortid"), 0},       {QStringLiteral("sortbegin"), 0},
                               {QStringLiteral("sortcount"), 0},    {QStringLiteral("Index"), 0},
                               {QStringLiteral("sortorder"), QStringLiteral("D")},
                               {QStringLiteral("SelectedCode"), selectedCode}};
    EXPECT_EQ(map.keys(), expected.keys());
    for (const QString& key : expected.keys())
        EXPECT_EQ(map.value(key).toString(), expected.value(key).toString()) << key.toStdString();
}

// Rows "USHA600000", "USHA600001", ... with latest prices falling from 20 and a previous close
// of 10, so the server's change-percentage order is the row order.
inline QList<QuoteRecord> listRows(int count, const QString& market = QStringLiteral("USHA"), int firstCode = 600000)
{
    QList<QuoteRecord> rows;
    for (int i = 0; i < count; ++i)
        rows.append(listRow(market + QStringLiteral("%1").arg(firstCode + i, 6, 10, QLatin1Char('0')), QStringLiteral("股票%1").arg(i),
                            {{6, 10.0}, {10, 20.0 - i * 0.01}, {13, 100000.0 + i}, {19, 3.0e8}}));
    return rows;
}

// Answers one data request (id=1) with the rows of its market and codes.
inline void answerData(FakeDataService& service, const FakeDataServiceWrite& write, const QList<QuoteRecord>& rows)
{
    const FakeQuoteRequest data = FakeQuoteRequest::parse(0, write.text);
    QList<QuoteRecord> answer;
    for (const QuoteRecord& row : rows) {
        const QString key = row.get(5) ? row.get(5)->toText() : QString();
        if (key.startsWith(data.value(QStringLiteral("market"))) && data.list(QStringLiteral("codelist")).contains(key.mid(4)))
            answer.append(row);
    }
    service.injectRecords(write.instance, answer);
}

// Answers each data request written from write `from` on (those written meanwhile left out)
// with the rows of its market and codes.
inline void answerDataRequests(FakeDataService& service, const QList<QuoteRecord>& rows, qsizetype from)
{
    const QList<FakeDataServiceWrite> writes = service.writes().mid(from);
    for (const FakeDataServiceWrite& write : writes) {
        if (FakeQuoteRequest::parse(0, write.text).id() == 1)
            answerData(service, write, rows);
    }
}

// A list of class List on fakes: data service, push pool, timers, notification centre, self
// stocks and static code tables (answered through the data service under 123456; a test that
// lets them store their tables points AppPaths at a temporary caches folder). Its table shows `visibleRows` whole rows; the horizontal scroll bar is off so
// the row area keeps its height.
template <class List>
struct QuoteListFixture
{
    explicit QuoteListFixture(int visibleRows = 10)
    {
        InstanceIdAllocator::sharedInstance().setNextBase(400000);
        archive.setMaxThreadCount(1);
        list.view();
        QVBaseTableView* table = list.baseTable();
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int chrome = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
        list.view()->resize(700, chrome + visibleRows * table->rowHeight());
    }

    QVBaseTableView* table() const { return list.baseTable(); }
    QVListTableModel* model() const { return list.listModel(); }
    void show() { list.view()->show(); }

    // The last request written with the id, parsed; an empty request when there is none.
    FakeQuoteRequest lastRequest(int id) const
    {
        for (qsizetype i = service.writes().size() - 1; i >= 0; --i) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, service.writes()[i].text);
            if (request.id() == id)
                return request;
        }
        return {};
    }
    int requestCount(int id) const
    {
        int count = 0;
        for (const FakeDataServiceWrite& write : service.writes())
            count += FakeQuoteRequest::parse(0, write.text).id() == id ? 1 : 0;
        return count;
    }
    QStringList subscriptionTexts() const
    {
        QStringList texts;
        for (const QString& text : service.writtenTexts()) {
            if (text.contains(QLatin1String("action=")))
                texts.append(text);
        }
        return texts;
    }

    // Answers the last page request with the rows' keys and total, then each data request it
    // causes with the rows of its market and codes.
    void serve(const QList<QuoteRecord>& rows, std::optional<int> total)
    {
        const FakeQuoteRequest page = lastRequest(7);
        QuoteRecord extension;
        if (total)
            extension.set(34056, QuoteValue(*total));
        QList<QuoteRecord> keys;
        for (const QuoteRecord& row : rows) {
            QuoteRecord key;
            if (const QuoteValue* value = row.get(5))
                key.set(5, *value);
            keys.append(key);
        }
        const qsizetype before = service.writes().size();
        service.injectRecords(page.instance(), keys, extension);
        answerDataRequests(rows, before);
    }

    void answerDataRequests(const QList<QuoteRecord>& rows, qsizetype from)
    {
        ::answerDataRequests(service, rows, from);
    }
    void answerData(const FakeDataServiceWrite& write, const QList<QuoteRecord>& rows)
    {
        ::answerData(service, write, rows);
    }

    // The data requests (id=1) for exactly the one data type written since the last page
    // request: the follow-ups of the current page, one per market.
    QList<FakeDataServiceWrite> followUpWrites(int dataType) const
    {
        QList<FakeDataServiceWrite> found;
        for (const FakeDataServiceWrite& write : service.writes()) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == 7)
                found.clear();
            else if (request.id() == 1 && request.list(QStringLiteral("datatype")) == QStringList{QString::number(dataType)})
                found.append(write);
        }
        return found;
    }
    // Answers the current page's follow-ups of the data type with the rows of their markets
    // and codes; fails the test when there is none.
    void answerFollowUp(int dataType, const QList<QuoteRecord>& rows)
    {
        const QList<FakeDataServiceWrite> writes = followUpWrites(dataType);
        EXPECT_FALSE(writes.isEmpty()) << "no follow-up for " << dataType;
        for (const FakeDataServiceWrite& write : writes)
            answerData(write, rows);
    }
    void failFollowUp(int dataType)
    {
        for (const FakeDataServiceWrite& write : followUpWrites(dataType))
            service.injectFailure(write.instance);
    }

    FakeDataService service;
    SubscribeDataPool pool{&service};
    FakeTimerFactory timers;
    NotificationCenter center;
    RecordingSelfStock selfStocks;
    QThreadPool archive;
    QVStaticTextManager staticTexts{&service, &archive};
    List list{{&service, &pool, &timers, &center, &selfStocks, &staticTexts}};
};

// The fakes of a list that talks to a FakeQuoteServer over loopback: a socket data service,
// push pool, timers, notification centre and self stocks. Connect once the server listens.
struct LoopbackListServices
{
    QVTableServices services() { return {&service, &pool, &timers, &center, &selfStocks}; }
    void connect(quint16 port) { service.connect(QStringLiteral("127.0.0.1"), port, 5.0, nullptr, "login"); }

    FakeTimerFactory timers;
    MacDataService service{std::make_unique<MacDataServiceSocketTransport>(&timers)};
    SubscribeDataPool pool{&service};
    NotificationCenter center;
    RecordingSelfStock selfStocks;
};
