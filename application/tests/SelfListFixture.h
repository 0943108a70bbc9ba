#pragma once

#include "QuoteListFixture.h"

#include <QHeaderView>
#include <QTest>

// Stock keys "USHA600000", "USHA600001", ...
inline QStringList selfKeys(int count, const QString& market = QStringLiteral("USHA"), int firstCode = 600000)
{
    QStringList keys;
    for (int i = 0; i < count; ++i)
        keys.append(market + QStringLiteral("%1").arg(firstCode + i, 6, 10, QLatin1Char('0')));
    return keys;
}

// A record per key: name, previous close 10 and a latest price rising by 0.1 per key.
inline QList<QuoteRecord> selfRows(const QStringList& keys)
{
    QList<QuoteRecord> rows;
    for (qsizetype i = 0; i < keys.size(); ++i)
        rows.append(listRow(keys[i], QStringLiteral("股票%1").arg(i), {{6, 10.0}, {10, 10.0 + 0.1 * double(i)}, {19, 3.0e8}}));
    return rows;
}

// A self list over the fakes of QuoteListFixture, whose data requests (id=1) the test answers
// from a row table.
template <class List>
struct SelfListFixture : QuoteListFixture<List>
{
    using Base = QuoteListFixture<List>;
    using Base::service;

    explicit SelfListFixture(int visibleRows = 10) : Base(visibleRows) {}

    // The data requests written from write `from` on.
    QList<FakeQuoteRequest> dataRequestsSince(qsizetype from) const
    {
        QList<FakeQuoteRequest> found;
        for (const FakeDataServiceWrite& write : service.writes().mid(from)) {
            const FakeQuoteRequest request = FakeQuoteRequest::parse(0, write.text);
            if (request.id() == 1)
                found.append(request);
        }
        return found;
    }
    // Runs the action and answers the data requests it wrote from the rows; the number of
    // data requests written.
    qsizetype serving(const QList<QuoteRecord>& rows, const std::function<void()>& action)
    {
        const qsizetype from = service.writes().size();
        action();
        const qsizetype written = dataRequestsSince(from).size();
        Base::answerDataRequests(rows, from);
        return written;
    }
    // The codes of the window's data requests since write `from`, market by market.
    QStringList requestedKeysSince(qsizetype from) const
    {
        QStringList keys;
        for (const FakeQuoteRequest& request : dataRequestsSince(from)) {
            for (const QString& code : request.list(QStringLiteral("codelist")))
                keys.append(request.value(QStringLiteral("market")) + code);
        }
        return keys;
    }
    QStringList pageKeys() const { return QVQuoteListController::stockKeysOf(Base::list.page()); }
    void scrollToPixel(int y) { Base::table()->verticalScrollBar()->setValue(y); }
    void clickHeader(const QString& identifier)
    {
        QHeaderView* header = Base::table()->horizontalHeader();
        const int section = Base::model()->columnOf(identifier);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
};
