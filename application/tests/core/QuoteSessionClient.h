#pragma once

#include "QVLoginManagerFixture.h"

#include "LogCapture.h"
#include "RecordingRequester.h"
#include "quote/QuoteSessionScript.h"

#include "Deep_Layer/QVPCBaseDataModel.h"
#include "Deep_Layer/QuoteRecord.h"
#include "Deep_Layer/QuoteValue.h"
#include "Deep_Layer/SubscribeDataPool.h"
#include "Public/QueryQuotaDataModule.h"
#include "Public/ReceiveQuotaData.h"

#include <map>

// The client side of a session script: the quote link of a LoginFixture over the socket, a push
// pool, and pages that subscribe through it or run one-shot queries. It plays the two windows the
// core leaves out: after the first login every later one asks for a reload, as the login window
// does, and a reload empties the pool and has every page ask again, as the main window does.
//
// Words after "client" in a script:
//   login NAME                          an account login
//   subscribe PAGE MARKET CODES TYPES   a page subscribes codes ("600000,600519") for types ("5,10")
//   leave PAGE                          the page unsubscribes and goes away
//   query PAGE CODES TYPES [subscribe]  a page's one-shot query, subscribed when told
//   expect push PAGE KEY ...            the page's next push carries exactly these stock keys
//   expect answer PAGE KEY ...          the page's next answer carries exactly these stock keys
//   expect logins N                     the success block has run N times, no more
//   expect reloads N                    N reloads were asked for, no more
//   expect self-stock-gets N            the self-stock list was fetched N times, no more
//   expect connects N                   N connects were asked of the link, no more
//   expect connect-attempt              a connect was asked of the link since the clock last moved
//   expect logged TEXT ...              a log line holds the text
class QuoteSessionClient
{
public:
    explicit QuoteSessionClient(LoginFixture& fixture) : f(fixture)
    {
        // Pushes come from the scripts alone.
        constexpr int Hour = 3'600'000;
        f.quote.setQuotePushPeriod(Hour);
        f.quote.setIntradayPushPeriod(Hour);
        f.quote.setCapitalFlowPushPeriod(Hour);
        f.center.addObserver(&m_context, QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification),
                             [this](const Notification&) { reload(); });
    }

    ~QuoteSessionClient() { f.center.removeObserver(&m_context); }

    QuoteSessionScript::Client hooks()
    {
        return {[this](std::chrono::milliseconds step) {
                    m_connectsBeforeAdvance = f.transport->connects();
                    f.timers.advance(step);
                },
                [this](const QString& text, long instance) {
                    f.service->writeTextData(text, SubscribeDataPool::WriteTimeout, &m_markers, instance);
                },
                [this](long instance) {
                    for (const auto& model : m_markers.models) {
                        if (model->instanceId() == instance)
                            return true;
                    }
                    return false;
                },
                [this] { return f.service->isDisconnected(); },
                [this](const QStringList& words) { return act(words); }};
    }

private:
    struct Page : ReceiveQuotaData
    {
        QString market;
        QStringList codes;
        QList<int> types;
        bool subscribes = false;
        RecordingRequester requester{QString(), RecordingRequester::RealTime};
        std::unique_ptr<QueryQuotaDataModule> query;
        QList<QHash<QString, QuoteRecord>> answers;
        int seenPushes = 0;
        int seenAnswers = 0;

        void receiveQuotaData(const QHash<QString, QuoteRecord>& records) override { answers.append(records); }
    };

    QString act(const QStringList& words)
    {
        const QString verb = words.value(0);
        if (verb == QLatin1String("login")) {
            const QString name = words.value(1);
            f.manager.connectToQuotaServer(QuoteLoginService::AccountLogin, LoginFixture::user(name, name + "-pw"),
                                           [this](const UserEntity&) { loggedIn(); },
                                           [this](const QString& message) { f.failures.append(message); });
            return QString();
        }
        if (verb == QLatin1String("subscribe") && words.size() == 5)
            return open(words[1], words[2], words[3], words[4], false);
        if (verb == QLatin1String("query") && words.size() >= 4)
            return open(words[1], QString(), words[2], words[3], words.value(4) == QLatin1String("subscribe"));
        if (verb == QLatin1String("leave"))
            return leave(words.value(1));
        if (verb == QLatin1String("expect"))
            return expect(words.mid(1));
        return QStringLiteral("unknown client line");
    }

    QString open(const QString& name, const QString& market, const QString& codes, const QString& types, bool subscribes)
    {
        if (m_pages.count(name))
            return QStringLiteral("page %1 is open").arg(name);
        auto page = std::make_unique<Page>();
        page->market = market;
        page->codes = codes.split(QLatin1Char(','));
        for (const QString& type : types.split(QLatin1Char(',')))
            page->types.append(type.toInt());
        page->subscribes = subscribes;
        if (market.isEmpty()) {
            page->query = std::make_unique<QueryQuotaDataModule>(f.service.get(), &m_pool);
            page->query->setDelegate(page.get());
        }
        refresh(*page);
        m_pages[name] = std::move(page);
        return QString();
    }

    void refresh(Page& page)
    {
        if (page.query)
            page.query->queryDataItems(page.types, page.codes, page.subscribes);
        else
            m_pool.subscribeCode(page.codes, page.market, page.types, &page.requester);
    }

    QString leave(const QString& name)
    {
        const auto page = m_pages.find(name);
        if (page == m_pages.end())
            return QStringLiteral("no page %1").arg(name);
        if (page->second->query)
            page->second->query->disSubscribe();
        else
            m_pool.disSubscribeCode(page->second->codes, page->second->market, &page->second->requester);
        m_pages.erase(page);
        return QString();
    }

    void loggedIn()
    {
        f.successes.append(UserEntity());
        if (m_launched)
            f.center.post(QString(AppNotification::AppReloadDataWhenReConnectedOrServerDidInitNotification));
        m_launched = true;
    }

    void reload()
    {
        ++m_reloads;
        m_pool.clearDataPool();
        for (const auto& [name, page] : m_pages)
            refresh(*page);
    }

    QString expect(const QStringList& words)
    {
        const QString what = words.value(0);
        if (what == QLatin1String("push") || what == QLatin1String("answer"))
            return expectDelivery(what == QLatin1String("push"), words.value(1), words.mid(2));
        const int count = words.value(1).toInt();
        if (what == QLatin1String("logins"))
            return expectCount(what, count, [this] { return int(f.successes.size()); });
        if (what == QLatin1String("reloads"))
            return expectCount(what, count, [this] { return m_reloads; });
        if (what == QLatin1String("logged")) {
            const QString text = words.mid(1).join(QLatin1Char(' '));
            return waitFor([&] { return m_log.contains(text); }) ? QString() : QStringLiteral("nothing logged");
        }
        if (what == QLatin1String("connect-attempt")) {
            if (!waitFor([&] { return f.transport->connects() > m_connectsBeforeAdvance; }))
                return QStringLiteral("no connect was asked");
            return QString();
        }
        if (what == QLatin1String("connects"))
            return expectCount(what, count, [this] { return f.transport->connects(); });
        if (what == QLatin1String("self-stock-gets"))
            return expectCount(what, count, [this] { return int(f.selfStockServer.requestsOf("get").size()); });
        return QStringLiteral("unknown client expectation");
    }

    static QString expectCount(const QString& what, int count, const std::function<int()>& current)
    {
        waitFor([&] { return current() >= count; });
        return current() == count ? QString() : QStringLiteral("%1: %2").arg(what).arg(current());
    }

    static QStringList keysOf(const QList<QuoteRecord>& records)
    {
        QStringList keys;
        for (const QuoteRecord& record : records)
            keys.append(record.get(5) ? record.get(5)->toText() : QStringLiteral("?"));
        keys.sort();
        return keys;
    }

    QString expectDelivery(bool push, const QString& name, QStringList keys)
    {
        const auto found = m_pages.find(name);
        if (found == m_pages.end())
            return QStringLiteral("no page %1").arg(name);
        Page& page = *found->second;
        int& seen = push ? page.seenPushes : page.seenAnswers;
        const auto delivered = [&] { return int(push ? page.requester.pushes.size() : page.answers.size()); };
        if (!waitFor([&] { return delivered() > seen; }))
            return QStringLiteral("nothing reached page %1").arg(name);
        const QList<QuoteRecord> records = push ? page.requester.pushes.at(seen) : page.answers.at(seen).values();
        ++seen;
        keys.sort();
        const QStringList got = keysOf(records);
        return got == keys ? QString() : QStringLiteral("page %1 got %2").arg(name, got.join(QLatin1Char(',')));
    }

    LoginFixture& f;
    QObject m_context;
    SubscribeDataPool m_pool{f.service.get()};
    RecordingRequester m_markers;
    LogCapture m_log;
    std::map<QString, std::unique_ptr<Page>> m_pages;
    bool m_launched = false;
    int m_reloads = 0;
    int m_connectsBeforeAdvance = 0;
};
