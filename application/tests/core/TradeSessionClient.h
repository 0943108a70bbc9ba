#pragma once

#include "BrokerSessionFixture.h"
#include "RecordingTradeRequester.h"
#include "ScriptWords.h"
#include "WaitFor.h"

#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/tools.h"

#include "trade_client/CTradeResponse.h"

#include <QStringList>

#include "Platform/MainQueue.h"

#include <map>
#include <memory>
#include <string_view>

// The client side of a trade session script: the real account and trade session of a
// BrokerSessionFixture, and pages that send their requests through the account, each a requester
// that keeps what reaches it. It plays the user where the windows would: answering the reconnect
// prompt with yes.
//
// Words after "client" in a script:
//   login quick|key-pair            the demo account of that key mode logs in
//   expect logins N                 the login completed N times, no more
//   query PAGE CODE                 the page's stock query (pushes on)
//   funds PAGE                      the page's funds query, whose reply fills the account's cache
//   buy PAGE CODE PRICE AMOUNT      the page's order, as confirmed by the user (also sell)
//   cancel PAGE OTHER [anyway]      the page cancels the order page OTHER placed (anyway: a
//                                   contract the broker never gave when OTHER has none)
//   expect reply PAGE ok            the page's next reply carries no error
//   expect reply PAGE error [TEXT]  ... carries an error, its message holding the text
//   expect reply PAGE any           ... came, with or without an error
//   expect quiet PAGE               no reply reached the page beyond those expected
//   leave PAGE                      the page goes
//   reconnect                       the user answers the reconnect prompt with yes
//   advance D                       the account's timers move by D ("4s", "400ms")
//   expect reconnect-questions N    the account offered a reconnect N times, no more
//   expect refreshes N              "refreshdata_after_weituo" came N times, no more
//   expect failures                 "wtlogin_fail" came
//   expect disconnected             the session counts its link as lost (past closing it)
//   expect logged-in                the account is logged in on a link the broker logged in
//   expect settled                  every order at most once in the broker's log, each either
//                                   there or failed to its page, and every request the account
//                                   sent answered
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
    explicit TradeSessionClient(BrokerSessionFixture& fixture) : f(fixture) {}

    QString act(const QStringList& words)
    {
        const QString verb = words.value(0);
        if (verb == QLatin1String("login"))
            return logIn(words.value(1));
        if (verb == QLatin1String("query") && words.size() == 3)
            return send(words[1], TradeReqType::StockQuery, {{"stockcode", words[2]}});
        if (verb == QLatin1String("funds") && words.size() == 2)
            return send(words[1], TradeReqType::Funds, {});
        if ((verb == QLatin1String("buy") || verb == QLatin1String("sell")) && words.size() == 5)
            return send(words[1], verb == QLatin1String("buy") ? TradeReqType::BuyOrder : TradeReqType::SellOrder,
                        {{"stockcode", words[2]}, {"price", words[3]}, {"amount", words[4]}});
        if (verb == QLatin1String("cancel") && words.size() >= 3)
            return cancel(words[1], words[2], words.value(3) == QLatin1String("anyway"));
        if (verb == QLatin1String("leave"))
            return m_pages.erase(words.value(1)) == 1 ? QString() : QStringLiteral("no such page");
        if (verb == QLatin1String("reconnect")) {
            // As the prompt would: once the session has seen its link go.
            if (!waitFor([this] { return !f.session.isSessionConnected(); }, std::chrono::seconds(15)))
                return QStringLiteral("the session kept its link");
            f.session.reconnectSession();
            return QString();
        }
        if (verb == QLatin1String("advance")) {
            const auto duration = ScriptWords::durationOf(words.value(1));
            if (!duration)
                return QStringLiteral("not a duration");
            f.accounts.timers.advance(*duration);
            return QString();
        }
        if (verb == QLatin1String("logout")) {
            f.account->tradeLogout();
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
        QString contract;  // of the order the page placed
        QString amount;    // of the order the page placed: each order's own
    };

    QString logIn(const QString& mode)
    {
        const bool keyPair = mode == QLatin1String("key-pair");
        if (!keyPair && mode != QLatin1String("quick"))
            return QStringLiteral("unknown key mode");
        const testsupport::BrokerAccount account = testsupport::FakeBrokerBook::DemoBook().Accounts().front();
        f.server.SetKeyMode(account.account, keyPair ? testsupport::FakeBrokerServer::KeyMode::KeyPair
                                                     : testsupport::FakeBrokerServer::KeyMode::Quick);
        const tradeLoginModel login = TradeAccountFixture::loginOf(account);
        f.account->tradeLogin(&login);
        return QString();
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
        Page* page = &pageNamed(name);
        TradeRequest request(*f.account);
        request.setNsInsid(page->instanceId);
        request.setDelegate(&page->requester);
        request.setBNeedPush(reqType == TradeReqType::StockQuery);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
        for (const auto& [key, value] : fields) {
            request.setRequestParamStr(key, tools::NSString2CString(value).constData());
            if (std::string_view(key) == "amount")
                page->amount = value;
        }
        f.account->sendRequest(&request);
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
        if (what == QLatin1String("logged-in"))
            return waitFor([this] { return f.account->isUserLogin() && f.session.isSessionConnected(); })
                       ? QString()
                       : QStringLiteral("not logged in");
        if (what == QLatin1String("disconnected"))
            return waitFor([this] { return f.session.isDisconnected(); }, std::chrono::seconds(15))
                       ? QString()
                       : QStringLiteral("the session still counts its link");
        if (what == QLatin1String("settled"))
            return settled();
        if (what == QLatin1String("quiet")) {
            const auto page = m_pages.find(words.value(1));
            if (page == m_pages.end())
                return QStringLiteral("no such page");
            return page->second->requester.count() == page->second->seen ? QString() : QStringLiteral("a reply came");
        }
        const int count = words.value(1).toInt();
        if (what == QLatin1String("logins"))
            return expectCount(what, count, [this] { return loginCompletions(); });
        if (what == QLatin1String("reconnect-questions"))
            return expectCount(what, count, [this] { return f.account->reconnectQuestions(); });
        if (what == QLatin1String("alerts-waiting"))
            return expectCount(what, count, [this] { return f.accounts.alerts.waitingCount(); });
        if (what == QLatin1String("refreshes"))
            return expectCount(what, count, [this] { return m_refreshes.count(AfterOrder); });
        if (what == QLatin1String("failures"))
            return waitFor([this] { return f.failures.count(QStringLiteral("wtlogin_fail")) > 0; })
                       ? QString()
                       : QStringLiteral("no login failure came");
        return QStringLiteral("unknown client expectation");
    }

    int loginCompletions() const
    {
        int count = 0;
        for (const unsigned short type : f.replyTypes())
            count += type == TradeReqType::LoginCompletion ? 1 : 0;
        return count;
    }

    static QString expectCount(const QString& what, int count, const std::function<int()>& current)
    {
        waitFor([&] { return current() >= count; }, std::chrono::seconds(15));
        return current() == count ? QString() : QStringLiteral("%1: %2").arg(what).arg(current());
    }

    QString expectReply(const QString& name, const QString& outcome, const QString& text)
    {
        if (outcome != QLatin1String("ok") && outcome != QLatin1String("error") && outcome != QLatin1String("any"))
            return QStringLiteral("unknown outcome");
        const auto found = m_pages.find(name);
        if (found == m_pages.end())
            return QStringLiteral("no such page");
        Page& page = *found->second;
        if (!waitFor([&] { return page.requester.count() > page.seen; }, std::chrono::seconds(15)))
            return QStringLiteral("nothing reached page %1").arg(name);
        const pendrel::CTLRefPtr<CTradeReplyData> reply = page.requester.replies().at(page.seen++);
        const bool failed = reply->GetValueRef("errorcode") != nullptr;
        const QString message = tools::CString2NSstring(reply->GetValue("errormsg").c_str());
        if (outcome != QLatin1String("any") && failed == (outcome == QLatin1String("ok")))
            return QStringLiteral("page %1 got %2 \"%3\"").arg(name, failed ? QStringLiteral("an error") : QStringLiteral("no error"), message);
        if (!failed && page.contract.isEmpty())
            page.contract = tools::CString2NSstring(reply->GetValue("htbh").c_str());
        return message.contains(text) ? QString() : QStringLiteral("page %1 got \"%2\"").arg(name, message);
    }

    QString settled() const
    {
        std::map<std::string, int> logged;
        for (const testsupport::BrokerPacket& packet : f.server.Packets()) {
            if (TradeReqType::isOrderOrCancellation(packet.type) && packet.type != TradeReqType::CancelOrder)
                ++logged[packet.request.count("amount") ? packet.request.at("amount") : std::string()];
        }
        std::map<qint64, std::size_t> sent;
        for (const RecordingUserModel::SentRequest& request : f.account->sentRequests())
            ++sent[request.instanceId];
        for (const auto& [name, page] : m_pages) {
            if (page->requester.count() < sent[page->instanceId])
                return QStringLiteral("page %1 still waits").arg(name);
            if (page->amount.isEmpty())
                continue;
            const int times = logged[page->amount.toStdString()];
            if (times > 1)
                return QStringLiteral("the order of page %1 reached the broker %2 times").arg(name).arg(times);
            if (times == 0 && !failedTo(*page))
                return QStringLiteral("the order of page %1 was lost unheard").arg(name);
        }
        return QString();
    }

    static bool failedTo(const Page& page)
    {
        for (const pendrel::CTLRefPtr<CTradeReplyData>& reply : page.requester.replies()) {
            if (reply->GetValueRef("errorcode") != nullptr)
                return true;
        }
        return false;
    }

    static inline const QString AfterOrder = QStringLiteral("refreshdata_after_weituo");

    BrokerSessionFixture& f;
    NotificationSpy m_refreshes{f.center, {AfterOrder}};
    std::map<QString, std::unique_ptr<Page>> m_pages;
    // Announcements posted to the GUI thread show only while the client is there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    qint64 m_lastInstanceId = 200000;
};
