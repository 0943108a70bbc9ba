#pragma once

#include "BrokerSessionFixture.h"
#include "HeldReplyGate.h"
#include "RecordingTradeRequester.h"
#include "WaitFor.h"
#include "trade/TradeSessionScript.h"

#include "Platform/MainQueue.h"
#include "Public/AppNotifications.h"
#include "Trade/CTradeDataTableNew.h"
#include "Trade/OrderTicketRequester.h"
#include "Trade/OrderVerdict.h"
#include "Trade/TradeColumnId.h"
#include "Trade/TradeRequestsInDoubt.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

// The client side of a trade session script: the real account and trade session of a
// BrokerSessionFixture, and pages that send their requests through the account, each a requester
// that keeps what reaches it. It plays the user where the windows would: answering the reconnect
// prompt with yes. Its account may be replaced by a new one of the same broker account, as when
// the program starts again the same day.
//
// Words after "client" in a script:
//   login quick|key-pair            the demo account of that key mode logs in
//   restart                         the account logs out and a new account object logs in to
//                                   the same broker account, in the last key mode
//   switch-away                     the user shows no account: this one is no longer the active
//   hold answers TYPE               answers to requests of the type, matched to them, wait on
//                                   their delivery thread before the session routes them
//   release answers                 ... and go on; later ones pass
//   expect held N                   N replies wait there
//   expect logins N                 the login of the account object completed N times, no more
//   expect login-phase TYPE         a login phase of the type (trade-password, login-completion)
//                                   reached the account since the last such line
//   query PAGE CODE                 the page's stock query (pushes on)
//   funds PAGE                      the page's funds query, whose reply fills the account's cache
//   history PAGE                    the page's history of orders: the past week to today
//   network down|up                 the system flags the network unreachable, or reachable again
//   buy PAGE CODE PRICE AMOUNT      the page's order through the order ticket's requester, as
//                                   confirmed by the user (also sell)
//   cancel PAGE OTHER [anyway]      the page cancels the order page OTHER placed (anyway: a
//                                   contract the broker never gave when OTHER has none)
//   expect reply PAGE ok            the page's next reply carries no error
//   expect reply PAGE error [TEXT]  ... carries an error, its message holding the text
//   expect reply PAGE any           ... came, with or without an error
//   expect reply PAGE ok-or-check   ... carries no error, or tells the page to check the day's
//                                   orders under one contract
//   expect outcome PAGE             the page's next reply came, or its last request met the
//                                   reconnect question
//   expect quiet PAGE               no reply reached the page beyond those expected
//   expect contracts-differ A B     pages A and B were each told a contract, not the same one
//   leave PAGE                      the page goes
//   reconnect                       the user answers the reconnect prompt with yes, once the
//                                   GUI thread has handled the link's loss (or the session
//                                   counts a wedged link as lost)
//   reconnect at-once               the session reconnects as soon as its link is down, and the
//                                   GUI thread runs nothing until the new link has logged in
//   expect reconnect-questions N    the account offered a reconnect N times, no more
//   expect refreshes N              "refreshdata_after_weituo" came N times, no more
//   expect refresh-timers N         N timers started where that notice was heard have fired, as
//                                   a query table's wait indicator starts one
//   expect failures [N]             "wtlogin_fail" came (N times, no more)
//   expect disconnected             the session counts its link as lost (past closing it)
//   expect link-closed              the library has seen its link close: not connected
//   expect logging-in               the last reconnect's link is connected, its login not
//                                   completed
//   expect logged-in                the account is logged in on a link the broker logged in
//   expect idle                     the session has no send in flight, awaits no answer and
//                                   routes none
//   expect resolved                 waits (15 s at most) until every page has exactly one
//                                   outcome, as below
//   expect settled                  every order at most once in the broker's log, and every
//                                   page given exactly one outcome: its answer, a refusal with a
//                                   message (the reconnect question included), or "委托状态未知"
//                                   and then the answer that came after all or that of the orders
//                                   queried after the login (a cancellation's: the tables
//                                   refreshed), which the broker's book bears out: an order told
//                                   placed was taken, one told not placed or not sent was not;
//                                   tally() counts them
//   logout                          the account logs out
//   announce PAGE                   the page shows each later reply in an alert, as the views do:
//                                   "警告" and the broker's message for a failure, "提示" and
//                                   "委托已受理" or "撤单已受理" (a cancellation) else
//   alert TEXT                      another part's alert with the text, left up for the user
//   answer alert                    the user confirms the alert on screen
//   expect alert [TEXT]             an alert is on screen, its title or message holding the text
//   expect alerts-waiting N         N alerts wait for the one on screen, no more
class TradeSessionClient
{
public:
    // What "expect settled" found, summed over its runs.
    struct Tally
    {
        int pages = 0;
        int orders = 0;
        // Outcomes worth counting: refused while the session reconnected, a query timed out, an
        // order in doubt then found placed or not by the query after the login.
        int refusedWhileConnecting = 0;
        int timedOut = 0;
        int inDoubtResolved = 0;
        // Orders whose answer waited on its delivery thread past their time-out, and orders in
        // doubt the day's orders could not tell from others.
        int racedTimeOut = 0;
        int cannotTell = 0;
        // ... of which the rows named were the order's own alone: told to check rather than placed.
        int namedOwnOnly = 0;
        // Orders in doubt that never reached the broker: told they were not placed, or left to the
        // user to check (the rows named, or the order's terms and days).
        int neverReachedNotPlaced = 0;
        int neverReachedToCheck = 0;
        int arrivedTwice = 0;
        int lostSilently = 0;
        int withoutOutcome = 0;
        // Told placed but not at the broker, or told not sent but there.
        int contradicted = 0;

        bool clean() const { return arrivedTwice == 0 && lostSilently == 0 && withoutOutcome == 0 && contradicted == 0; }
        Tally& operator+=(const Tally& other)
        {
            pages += other.pages;
            orders += other.orders;
            refusedWhileConnecting += other.refusedWhileConnecting;
            timedOut += other.timedOut;
            inDoubtResolved += other.inDoubtResolved;
            racedTimeOut += other.racedTimeOut;
            cannotTell += other.cannotTell;
            namedOwnOnly += other.namedOwnOnly;
            neverReachedNotPlaced += other.neverReachedNotPlaced;
            neverReachedToCheck += other.neverReachedToCheck;
            arrivedTwice += other.arrivedTwice;
            lostSilently += other.lostSilently;
            withoutOutcome += other.withoutOutcome;
            contradicted += other.contradicted;
            return *this;
        }
    };

    explicit TradeSessionClient(BrokerSessionFixture& fixture)
        : f(fixture)
    {
        m_gate.join(f.session);
        m_bookPage.instanceId = m_lastInstanceId;
        // As the query tables do: a refresh starts its wait indicator's timer where it is heard.
        f.center.addObserver(&m_timerOwner, AfterOrder, [fired = m_refreshTimersFired](const Notification&) {
            QTimer::singleShot(1, [fired] { ++*fired; });
        });
    }
    ~TradeSessionClient()
    {
        m_gate.release();
        if (m_account != f.account)
            m_account->tradeLogout();
    }
    TradeSessionClient(const TradeSessionClient&) = delete;
    TradeSessionClient& operator=(const TradeSessionClient&) = delete;

    const Tally& tally() const { return m_tally; }

    // The script's "client" lines come to act(); its "advance" moves the account's timers.
    TradeSessionScript::Client hooks()
    {
        return {[this](const QStringList& words) { return act(words); },
                [this](std::chrono::milliseconds duration) {
                    f.accounts.timers.advance(duration);
                    return QString();
                }};
    }

    QString act(const QStringList& words)
    {
        const QString verb = words.value(0);
        if (verb == QLatin1String("login"))
            return logIn(words.value(1));
        if (verb == QLatin1String("restart"))
            return restart();
        if (verb == QLatin1String("switch-away")) {
            f.accounts.users.setActiveUser(nullptr);
            return QString();
        }
        if (verb == QLatin1String("hold") && words.value(1) == QLatin1String("answers")) {
            const std::optional<unsigned short> type = TradeSessionScript::typeOf(words.value(2));
            if (!type)
                return QStringLiteral("unknown type");
            m_gate.hold(TradeReqType::replyTypeOf(*type));
            return QString();
        }
        if (verb == QLatin1String("release") && words.value(1) == QLatin1String("answers")) {
            m_gate.release();
            return QString();
        }
        if (verb == QLatin1String("query") && words.size() == 3)
            return send(words[1], TradeReqType::StockQuery, {{"stockcode", words[2]}});
        if (verb == QLatin1String("funds") && words.size() == 2)
            return send(words[1], TradeReqType::Funds, {});
        if (verb == QLatin1String("history") && words.size() == 2)
            return send(words[1], TradeReqType::TodayOrders,
                        {{"dataid", QStringLiteral("H")}, {"qsrq", dateFromToday(-7)}, {"jzrq", dateFromToday(0)}});
        if (verb == QLatin1String("network") && (words.value(1) == QLatin1String("down") || words.value(1) == QLatin1String("up"))) {
            // As the bridge tells the session the system's word.
            f.center.post(QString(words[1] == QLatin1String("down") ? AppNotification::JYNotification_Network_NotReachable
                                                                     : AppNotification::JYNotification_Network_ReachableVia));
            return QString();
        }
        if ((verb == QLatin1String("buy") || verb == QLatin1String("sell")) && words.size() == 5)
            return placeOrder(words[1], verb == QLatin1String("buy"), words[2], words[3], words[4]);
        if (verb == QLatin1String("cancel") && words.size() >= 3)
            return cancel(words[1], words[2], words.value(3) == QLatin1String("anyway"));
        if (verb == QLatin1String("leave"))
            return m_pages.erase(words.value(1)) == 1 ? QString() : QStringLiteral("no such page");
        if (verb == QLatin1String("reconnect"))
            return words.value(1) == QLatin1String("at-once") ? reconnectAtOnce() : reconnect();
        if (verb == QLatin1String("logout")) {
            m_account->tradeLogout();
            return QString();
        }
        if (verb == QLatin1String("expect"))
            return expect(words.mid(1));
        if (verb == QLatin1String("announce") && words.size() == 2)
            return announce(words[1]);
        if (verb == QLatin1String("alert") && words.size() > 1) {
            showAlert(f.accounts.alerts, QStringLiteral("提示"), words.mid(1).join(QLatin1Char(' ')));
            return QString();
        }
        if (verb == QLatin1String("answer") && words.value(1) == QLatin1String("alert"))
            return f.accounts.alerts.clickButton(0) ? QString() : QStringLiteral("no alert is up");
        return QStringLiteral("unknown client line");
    }

private:
    struct Page
    {
        qint64 instanceId = 0;
        RecordingTradeRequester requester;
        std::size_t seen = 0;
        int questions = 0;      // of its requests that met the reconnect question
        int seenQuestions = 0;
        QString contract;  // of the order the page placed
        QString code;      // of the order the page placed
        QString amount;    // of the order the page placed: each order's own
        int reqType = 0;   // of its last request
    };

    QString logIn(const QString& mode)
    {
        const bool keyPair = mode == QLatin1String("key-pair");
        if (!keyPair && mode != QLatin1String("quick"))
            return QStringLiteral("unknown key mode");
        m_keyMode = mode;
        const testsupport::BrokerAccount account = testsupport::FakeBrokerBook::DemoBook().Accounts().front();
        f.server.SetKeyMode(account.account, keyPair ? testsupport::FakeBrokerServer::KeyMode::KeyPair
                                                     : testsupport::FakeBrokerServer::KeyMode::Quick);
        const tradeLoginModel login = TradeAccountFixture::loginOf(account);
        m_account->tradeLogin(&login);
        return QString();
    }

    QString restart()
    {
        // Logged out and dropped from the list: the new object has its identity.
        f.accounts.users.deleteUser(m_account);
        m_account = BrokerSessionFixture::realSessionAccount(f.accounts);
        m_session = m_account->tradeCommuModel();
        BrokerSessionFixture::addBrokerServer(m_session->getModule(), f.server.port());
        m_gate.join(*m_session);
        m_phasesSeen = 0;
        return logIn(m_keyMode);
    }

    // As the prompt would: it comes once the GUI thread has handled the loss of the link (its
    // "wtlogin_fail"), or at once for a wedged link the session counts as lost.
    QString reconnect()
    {
        const auto lossHandled = [this] {
            return m_session->countsLinkLost()
                   || (!m_session->isSessionConnected() && failureCount() > m_failuresSeen);
        };
        if (!waitFor(lossHandled))
            return QStringLiteral("the session kept its link, or its loss was never handled");
        m_failuresSeen = failureCount();
        m_loginsAtReconnect = loginCompletions();
        m_session->reconnectSession();
        return QString();
    }

    // As the trade library's own reconnect meets a busy GUI thread: the GUI thread runs nothing
    // from the link's loss until the new link has logged in and sent its login's query.
    QString reconnectAtOnce()
    {
        const auto dayOrdersQueries = [this] {
            const std::vector<testsupport::BrokerPacket> packets = f.server.Packets();
            return std::count_if(packets.begin(), packets.end(), [](const testsupport::BrokerPacket& packet) {
                return packet.type == TradeReqType::TodayOrders;
            });
        };
        const auto queried = dayOrdersQueries();
        if (!testsupport::WaitUntil([this] { return !m_session->isSessionConnected(); }, testsupport::kReplyLimit))
            return QStringLiteral("the session kept its link");
        m_session->reconnectSession();
        if (!testsupport::WaitUntil([&] { return dayOrdersQueries() > queried; }, testsupport::kReplyLimit))
            return QStringLiteral("the new link did not log in");
        return QString();
    }

    int failureCount() const { return f.failures.count(QStringLiteral("wtlogin_fail")); }

    // The Beijing date this many days from today, as the trade side writes dates.
    static QString dateFromToday(int days)
    {
        return QDateTime::currentDateTime().toTimeZone(tools::beijingTime()).date().addDays(days).toString(QStringLiteral("yyyyMMdd"));
    }

    Page& pageNamed(const QString& name)
    {
        std::unique_ptr<Page>& page = m_pages[name];
        if (!page) {
            page = std::make_unique<Page>();
            page->instanceId = ++m_lastInstanceId;
        }
        return *page;
    }

    QString send(const QString& name, int reqType, const std::vector<std::pair<const char*, QString>>& fields)
    {
        send(pageNamed(name), reqType, fields);
        return QString();
    }

    void send(Page& page, int reqType, const std::vector<std::pair<const char*, QString>>& fields)
    {
        TradeRequest request(*m_account);
        request.setNsInsid(page.instanceId);
        request.setDelegate(&page.requester);
        request.setBNeedPush(reqType == TradeReqType::StockQuery);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
        for (const auto& [key, value] : fields)
            request.setRequestParamStr(key, tools::NSString2CString(value).constData());
        page.reqType = reqType;
        const int questions = m_account->reconnectQuestions();
        m_account->sendRequest(&request);
        page.questions += m_account->reconnectQuestions() > questions ? 1 : 0;
    }

    // The order the ticket sends once the user confirms it, every field of it; its replies go to
    // the page.
    QString placeOrder(const QString& name, bool buying, const QString& code, const QString& price,
                       const QString& amount)
    {
        Page& page = pageNamed(name);
        OrderTicketRequester ticket({&page.requester, [id = page.instanceId] { return id; }},
                                    {&f.accounts.users, f.accounts.config});
        ticket.prepareOrder(code, price, amount, 0, buying);
        if (OrderTicketRequester::check(ticket.order()) != OrderTicketRequester::InputFault::None)
            return QStringLiteral("the ticket refuses the order");
        // The ticket sends through the active account, which the login's first phase makes it.
        if (!waitFor([this] { return f.accounts.users.getActiveUser() == m_account; }))
            return QStringLiteral("no active account");
        page.code = code;
        page.amount = amount;
        page.reqType = int(ticket.order().nReqType());
        const int questions = m_account->reconnectQuestions();
        ticket.sendOrder(std::nullopt);
        page.questions += m_account->reconnectQuestions() > questions ? 1 : 0;
        return QString();
    }

    QString cancel(const QString& name, const QString& other, bool anyway)
    {
        const auto placed = m_pages.find(other);
        const QString contract = placed == m_pages.end() ? QString() : placed->second->contract;
        if (contract.isEmpty() && !anyway)
            return QStringLiteral("page %1 placed no order").arg(other);
        return send(name, TradeReqType::CancelOrder, {{"htbh", contract.isEmpty() ? QStringLiteral("0") : contract}});
    }

    // The reply comes on a trade-library thread; the alert goes up on the GUI thread, while the
    // client is there.
    QString announce(const QString& name)
    {
        pageNamed(name).requester.onReply = [alerts = &f.accounts.alerts,
                                             alive = std::weak_ptr<bool>(m_alive)](CTradeResponse& response) {
            const pendrel::CTLRefPtr<CTradeReplyData> reply = response.GetTradeReplyPacket();
            if (reply == nullptr)
                return;
            const bool failed = reply->GetValueRef("errorcode") != nullptr;
            const QString title = failed ? QStringLiteral("警告") : QStringLiteral("提示");
            const QString message = failed ? tools::CString2NSstring(reply->GetValue("errormsg").c_str())
                                  : reply->GetReplyType() == TradeReqType::CancelOrder ? QStringLiteral("撤单已受理")
                                                                                        : QStringLiteral("委托已受理");
            MainQueue::post([alerts, alive, title, message] {
                if (alive.lock())
                    showAlert(*alerts, title, message);
            });
        };
        return QString();
    }

    static void showAlert(AlertPresenter& alerts, const QString& title, const QString& message)
    {
        tools::showAlertToWindow(nullptr, title, message, QString(), false, nullptr, &alerts);
    }

    QString expectAlert(const QString& text)
    {
        const FakeAlertPresenter& alerts = f.accounts.alerts;
        if (!waitFor([&] { return alerts.isPresenting(); }))
            return QStringLiteral("no alert is up");
        const AlertRequest& up = alerts.shown().last().request;
        if (up.messageText.contains(text) || up.informativeText.contains(text))
            return QString();
        return QStringLiteral("the alert up says \"%1\" \"%2\"").arg(up.messageText, up.informativeText);
    }

    QString expect(const QStringList& words)
    {
        const QString what = words.value(0);
        if (what == QLatin1String("alert"))
            return expectAlert(words.mid(1).join(QLatin1Char(' ')));
        if (what == QLatin1String("reply"))
            return expectReply(words.value(1), words.value(2), words.mid(3).join(QLatin1Char(' ')));
        if (what == QLatin1String("outcome"))
            return expectOutcome(words.value(1));
        if (what == QLatin1String("logged-in"))
            return waitFor([this] { return m_account->isUserLogin() && m_session->isSessionConnected(); })
                       ? QString()
                       : QStringLiteral("not logged in");
        if (what == QLatin1String("disconnected"))
            return waitFor([this] { return m_session->isDisconnected(); })
                       ? QString()
                       : QStringLiteral("the session still counts its link");
        if (what == QLatin1String("link-closed"))
            return waitFor([this] { return !m_session->isSessionConnected(); }) ? QString()
                                                                                : QStringLiteral("the link is still connected");
        if (what == QLatin1String("logging-in"))
            return waitFor([this] { return m_session->isSessionConnected() && loginCompletions() == m_loginsAtReconnect; })
                       ? QString()
                       : QStringLiteral("no reconnect's link is connected and logging in");
        if (what == QLatin1String("settled"))
            return settled();
        if (what == QLatin1String("idle"))
            return waitFor([this] {
                       return m_session->dicContext2Insid().isEmpty() && !m_session->anySendInFlight()
                              && m_gate.routing() == 0;
                   })
                       ? QString()
                       : QStringLiteral("answers still awaited: %1").arg(m_session->dicContext2Insid().size());
        if (what == QLatin1String("resolved")) {
            // A page still without its outcome is counted by "expect settled".
            waitFor([this] { return resolved(); }, std::chrono::seconds(15));
            return QString();
        }
        if (what == QLatin1String("contracts-differ"))
            return contractsDiffer(words.value(1), words.value(2));
        if (what == QLatin1String("quiet")) {
            const auto page = m_pages.find(words.value(1));
            if (page == m_pages.end())
                return QStringLiteral("no such page");
            return ownReplies(*page->second).size() == page->second->seen ? QString() : QStringLiteral("a reply came");
        }
        if (what == QLatin1String("login-phase")) {
            const std::optional<unsigned short> type = TradeSessionScript::typeOf(words.value(1));
            return type ? expectLoginPhase(*type) : QStringLiteral("unknown type");
        }
        const int count = words.value(1).toInt();
        if (what == QLatin1String("logins")) {
            const QString error = expectCount(what, count, [this] { return loginCompletions(); });
            // The account takes the completion after it was recorded: the link counts as up again.
            if (error.isEmpty() && count > 0 && !waitFor([this] { return !m_session->countsLinkLost(); }))
                return QStringLiteral("the link still counts as lost after the login");
            return error;
        }
        if (what == QLatin1String("held"))
            return expectCount(what, count, [this] { return m_gate.waiting(); });
        if (what == QLatin1String("reconnect-questions"))
            return expectCount(what, count, [this] { return m_account->reconnectQuestions(); });
        if (what == QLatin1String("alerts-waiting"))
            return expectCount(what, count, [this] { return f.accounts.alerts.waitingCount(); });
        if (what == QLatin1String("refreshes"))
            return expectCount(what, count, [this] { return m_refreshes.count(AfterOrder); });
        if (what == QLatin1String("refresh-timers"))
            return expectCount(what, count, [this] { return m_refreshTimersFired->load(); });
        if (what == QLatin1String("failures") && words.size() > 1)
            return expectCount(what, count, [this] { return failureCount(); });
        if (what == QLatin1String("failures"))
            return waitFor([this] { return failureCount() > 0; }) ? QString() : QStringLiteral("no login failure came");
        return QStringLiteral("unknown client expectation");
    }

    QString contractsDiffer(const QString& first, const QString& second) const
    {
        const auto a = m_pages.find(first);
        const auto b = m_pages.find(second);
        if (a == m_pages.end() || b == m_pages.end())
            return QStringLiteral("no such page");
        if (a->second->contract.isEmpty() || b->second->contract.isEmpty())
            return QStringLiteral("a page was told no contract");
        return a->second->contract != b->second->contract ? QString()
                                                          : QStringLiteral("both were told %1").arg(a->second->contract);
    }

    QString expectLoginPhase(unsigned short type)
    {
        const auto arrived = [&] {
            const std::vector<unsigned short> types = m_account->receivedReplyTypes();
            return std::count(types.begin() + std::min(m_phasesSeen, types.size()), types.end(), type) > 0;
        };
        if (!waitFor(arrived))
            return QStringLiteral("no login phase %1 came").arg(TradeSessionScript::nameOf(type));
        m_phasesSeen = m_account->receivedReplyTypes().size();
        return QString();
    }

    int loginCompletions() const
    {
        int count = 0;
        for (const unsigned short type : m_account->receivedReplyTypes())
            count += type == TradeReqType::LoginCompletion ? 1 : 0;
        return count;
    }

    static QString expectCount(const QString& what, int count, const std::function<int()>& current)
    {
        waitFor([&] { return current() >= count; });
        return current() == count ? QString() : QStringLiteral("%1: %2").arg(what).arg(current());
    }

    // The replies that answer the page's own requests, pushes left out.
    static std::vector<pendrel::CTLRefPtr<CTradeReplyData>> ownReplies(const Page& page)
    {
        std::vector<pendrel::CTLRefPtr<CTradeReplyData>> own;
        for (const pendrel::CTLRefPtr<CTradeReplyData>& reply : page.requester.replies()) {
            if (reply->GetValueRef("push_reply") == nullptr)
                own.push_back(reply);
        }
        return own;
    }

    QString expectOutcome(const QString& name)
    {
        const auto found = m_pages.find(name);
        if (found == m_pages.end())
            return QStringLiteral("no such page");
        Page& page = *found->second;
        if (page.questions > page.seenQuestions) {
            ++page.seenQuestions;
            return keptBackOrderTold(page) ? QString() : QStringLiteral("page %1 was not told its order was not sent").arg(name);
        }
        if (!waitFor([&] { return ownReplies(page).size() > page.seen; }))
            return QStringLiteral("nothing reached page %1").arg(name);
        const pendrel::CTLRefPtr<CTradeReplyData> reply = ownReplies(page).at(page.seen++);
        if (!failed(*reply) && page.contract.isEmpty())
            page.contract = tools::CString2NSstring(reply->GetValue("htbh").c_str());
        return QString();
    }

    // An order or a cancellation kept back at the reconnect question is told it was not sent.
    bool keptBackOrderTold(Page& page)
    {
        if (!TradeReqType::isOrderOrCancellation(page.reqType))
            return true;
        if (!waitFor([&] { return ownReplies(page).size() > page.seen; }))
            return false;
        return isKeptBack(*ownReplies(page).at(page.seen++));
    }

    static bool isKeptBack(const CTradeReplyData& reply)
    {
        return failed(reply) && messageOf(reply).contains(QStringLiteral("请求未发送"));
    }

    QString expectReply(const QString& name, const QString& outcome, const QString& text)
    {
        if (outcome == QLatin1String("ok-or-check"))
            return expectPlacedOrToCheck(name);
        if (outcome != QLatin1String("ok") && outcome != QLatin1String("error") && outcome != QLatin1String("any"))
            return QStringLiteral("unknown outcome");
        const auto found = m_pages.find(name);
        if (found == m_pages.end())
            return QStringLiteral("no such page");
        Page& page = *found->second;
        if (!waitFor([&] { return ownReplies(page).size() > page.seen; }))
            return QStringLiteral("nothing reached page %1").arg(name);
        const pendrel::CTLRefPtr<CTradeReplyData> reply = ownReplies(page).at(page.seen++);
        const bool failed = reply->GetValueRef("errorcode") != nullptr;
        const QString message = tools::CString2NSstring(reply->GetValue("errormsg").c_str());
        if (outcome != QLatin1String("any") && failed == (outcome == QLatin1String("ok")))
            return QStringLiteral("page %1 got %2 \"%3\"").arg(name, failed ? QStringLiteral("an error") : QStringLiteral("no error"), message);
        if (!failed && page.contract.isEmpty())
            page.contract = tools::CString2NSstring(reply->GetValue("htbh").c_str());
        return message.contains(text) ? QString() : QStringLiteral("page %1 got \"%2\"").arg(name, message);
    }

    // Placed, or told to check the day's orders under one contract: which one the verdict may give
    // follows how quickly the broker answered before the order (a slow answer tells nothing of
    // its clock).
    QString expectPlacedOrToCheck(const QString& name)
    {
        if (const QString error = expectReply(name, QStringLiteral("any"), QString()); !error.isEmpty())
            return error;
        const Page& page = *m_pages.at(name);
        const pendrel::CTLRefPtr<CTradeReplyData> reply = ownReplies(page).at(page.seen - 1);
        const QString message = messageOf(*reply);
        if (!failed(*reply)
            || (message.startsWith(QString::fromUtf8(OrderVerdict::CannotTell)) && namedContracts(message).size() == 1))
            return QString();
        return QStringLiteral("page %1 got \"%2\"").arg(name, message);
    }

    static bool failed(const CTradeReplyData& reply) { return reply.GetValueRef("errorcode") != nullptr; }
    static QString messageOf(const CTradeReplyData& reply)
    {
        return tools::CString2NSstring(reply.GetValue("errormsg").c_str());
    }

    // The contract of each order the broker's book took, by its code and amount, from a query of
    // the day's orders into taken; the failure, or an empty text.
    using BookKey = std::pair<QString, int>;
    QString bookOrders(std::map<BookKey, QString>& taken)
    {
        Page& book = m_bookPage;
        const std::size_t before = ownReplies(book).size();
        send(book, TradeReqType::TodayOrders, {});
        if (!waitFor([&] { return ownReplies(book).size() > before; }))
            return QStringLiteral("the day's orders did not come (%1 reconnect questions, link %2)")
                .arg(book.questions)
                .arg(m_session->countsLinkLost() ? QStringLiteral("lost") : QStringLiteral("up"));
        const pendrel::CTLRefPtr<CTradeReplyData> reply = ownReplies(book).back();
        if (failed(*reply))
            return QStringLiteral("the day's orders: ") + messageOf(*reply);
        const CTradeDataTable& table = reply->GetTable();
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const auto cell = [&](long column) { return CTradeDataTableNew::GetValueByWtId(table, row, column); };
            taken[{cell(TradeColumnId::StockCode), int(cell(TradeColumnId::OrderAmount).toDouble())}] =
                cell(TradeColumnId::ContractNumber);
        }
        return QString();
    }

    // Each page sent one request; its outcome by the replies it got, the broker's log and its book.
    QString settled()
    {
        std::map<std::string, int> logged;
        for (const testsupport::BrokerPacket& packet : f.server.Packets()) {
            if (TradeReqType::isOrder(packet.type))
                ++logged[packet.request.count("amount") ? packet.request.at("amount") : std::string()];
        }
        // Orders in doubt hear of the query after the last login a moment later.
        waitFor([this] { return resolved(); }, std::chrono::seconds(5));
        std::map<BookKey, QString> book;
        if (const QString failure = bookOrders(book); !failure.isEmpty())
            return failure;
        Tally tally;
        tally.racedTimeOut = m_gate.ordersHeld();
        QStringList problems;
        for (const auto& [name, page] : m_pages) {
            const std::vector<pendrel::CTLRefPtr<CTradeReplyData>> replies = ownReplies(*page);
            const bool order = !page->amount.isEmpty();
            const int times = order ? logged[page->amount.toStdString()] : 0;
            ++tally.pages;
            tally.orders += order ? 1 : 0;
            const QString first = replies.empty() ? QString() : messageOf(*replies.front());
            const QString last = replies.empty() ? QString() : messageOf(*replies.back());
            tally.refusedWhileConnecting += first.contains(QStringLiteral("正在建立")) ? 1 : 0;
            tally.timedOut += first.contains(QStringLiteral("请求超时")) ? 1 : 0;
            tally.inDoubtResolved += order && replies.size() == 2 && first.contains(QStringLiteral("委托状态未知")) ? 1 : 0;
            tally.cannotTell += order && toldToCheck(last) ? 1 : 0;
            if (times > 1) {
                ++tally.arrivedTwice;
                problems << QStringLiteral("the order of page %1 reached the broker %2 times").arg(name).arg(times);
            }
            const std::optional<bool> placed = outcomeOf(*page, replies);
            if (!placed) {
                ++tally.withoutOutcome;
                problems << QStringLiteral("page %1 has %2 replies and %3 reconnect questions")
                                .arg(name).arg(replies.size()).arg(page->questions);
                if (order && times == 0)
                    ++tally.lostSilently;
            } else if (order) {
                const auto taken = book.find({page->code, page->amount.toInt()});
                const QString told = *placed ? tools::CString2NSstring(replies.back()->GetValue("htbh").c_str()) : QString();
                const bool toldNotPlaced = first.contains(QStringLiteral("未发送")) || last == QString::fromUtf8(OrderVerdict::NotPlaced);
                const bool bookHasIt = taken != book.end();
                tally.namedOwnOnly += bookHasIt && namedContracts(last) == QStringList{taken->second} ? 1 : 0;
                if (!bookHasIt && first.contains(QStringLiteral("委托状态未知"))) {
                    const bool notPlaced = last == QString::fromUtf8(OrderVerdict::NotPlaced);
                    tally.neverReachedNotPlaced += notPlaced ? 1 : 0;
                    tally.neverReachedToCheck += notPlaced ? 0 : 1;
                }
                if ((*placed && (!bookHasIt || taken->second != told)) || (toldNotPlaced && bookHasIt)) {
                    ++tally.contradicted;
                    problems << QStringLiteral("page %1 heard \"%2\", the broker's book has %3")
                                    .arg(name, *placed ? QStringLiteral("placed ") + told : last,
                                         bookHasIt ? QStringLiteral("its order ") + taken->second : QStringLiteral("no such order"));
                }
            }
        }
        m_tally += tally;
        return problems.join(QStringLiteral("; "));
    }

    // Told to check the day's orders, or those and the history.
    static bool toldToCheck(const QString& message)
    {
        return message.startsWith(QString::fromUtf8(OrderVerdict::CannotTell))
               || message.startsWith(QString::fromUtf8(OrderVerdict::CannotTellDay));
    }

    // The contracts an order in doubt was told to check.
    static QStringList namedContracts(const QString& message)
    {
        if (!toldToCheck(message))
            return {};
        const qsizetype from = message.indexOf(QStringLiteral("合同号："));
        const qsizetype to = message.lastIndexOf(QStringLiteral("）"));
        if (from < 0 || to < from)
            return {};
        const qsizetype start = from + QStringLiteral("合同号：").size();
        return message.mid(start, to - start).split(QStringLiteral("、"));
    }

    bool resolved() const
    {
        for (const auto& [name, page] : m_pages) {
            if (!outcomeOf(*page, ownReplies(*page)))
                return false;
        }
        return true;
    }

    // Exactly one outcome: nothing when there is none or more than one; else whether the order
    // went through (false for a refusal).
    std::optional<bool> outcomeOf(const Page& page, const std::vector<pendrel::CTLRefPtr<CTradeReplyData>>& replies) const
    {
        if (page.questions != 0) {
            // Kept back at the question: an order or a cancellation is told so, nothing else is.
            const std::size_t told = TradeReqType::isOrderOrCancellation(page.reqType) ? 1 : 0;
            const bool keptBack = page.questions == 1 && replies.size() == told && (told == 0 || isKeptBack(*replies.front()));
            return keptBack ? std::optional<bool>(false) : std::nullopt;
        }
        if (replies.empty())
            return std::nullopt;
        const bool inDoubt = failed(*replies.front()) && messageOf(*replies.front()).contains(QStringLiteral("委托状态未知"));
        if (!inDoubt)
            return replies.size() == 1 ? std::optional<bool>(!failed(*replies.front())) : std::nullopt;
        // A cancellation's fate shows in the tables refreshed after the login.
        if (page.reqType == TradeReqType::CancelOrder)
            return replies.size() == 1 && m_refreshes.count(AfterOrder) > 0 ? std::optional<bool>(false) : std::nullopt;
        return replies.size() == 2 ? std::optional<bool>(!failed(*replies.back())) : std::nullopt;
    }

    static inline const QString AfterOrder = QStringLiteral("refreshdata_after_weituo");

    BrokerSessionFixture& f;
    std::shared_ptr<RecordingUserModel> m_account = f.account;
    commumodule* m_session = &f.session;
    QString m_keyMode;
    HeldReplyGate m_gate;
    NotificationSpy m_refreshes{f.center, {AfterOrder}};
    QObject m_timerOwner;
    std::shared_ptr<std::atomic<int>> m_refreshTimersFired = std::make_shared<std::atomic<int>>(0);
    std::map<QString, std::unique_ptr<Page>> m_pages;
    // Asks for the broker's day's orders when the session has settled.
    Page m_bookPage;
    // Announcements posted to the GUI thread show only while the client is there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    qint64 m_lastInstanceId = 200000;
    Tally m_tally;
    std::size_t m_phasesSeen = 0;
    int m_failuresSeen = 0;  // "wtlogin_fail" heard up to the last reconnect
    int m_loginsAtReconnect = 0;  // login completions before the last reconnect
};
