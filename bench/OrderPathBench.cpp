// A user's buy order from the click to its contract number, through a logged-in account's real
// trade session (engine and trade library) to the fake trade server on loopback, two ways:
//  - the page: the order view's order button clicked, its confirmation answered yes through the
//    alert presenter (which sends the order and clears the code field), the reply read on the
//    delivery thread, handed over to the GUI thread, and the notice "买入委托已提交，合同号：…"
//    posted to the desktop, which names the contract;
//  - the requester alone: the order ticket's requester prepares, checks and sends the same order
//    and the reply is read on the delivery thread, with no view, confirmation, hand-over or notice.
// Each order is timed beside a plain loopback TCP round trip of the order packet's size, taken
// with the process idle before it, so the figures can be read against the machine of the moment:
// p50 and p99 of both in microseconds, the order's p50 and p99 in round-trip medians, and the
// orders over 5 ms. Before each order, untimed, the page has the code typed and the stock's reply
// shown, as the user has when clicking; after it, untimed, the order is cancelled, so the demo
// account's money lasts for any number of them.
#include "MainQueueDrain.h"
#include "RealTradeSession.h"
#include "SessionOrderView.h"
#include "TemporaryHome.h"
#include "WaitFor.h"
#include "support/ApplicationBenchmarkMain.h"
#include "support/LoopbackRoundTrip.h"

#include "Trade/GUI_Layer/Controls/JYTextField.h"
#include "Trade/GUI_Layer/Controls/WTButton.h"
#include "Trade/OrderTicketRequester.h"
#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeResponceDispatch.h"
#include "Trade/UserManager.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The order: a limit buy below the last price, so it stays open and only holds its money back.
const QString Code = QStringLiteral("600000");
const QString StockName = QStringLiteral("浦发银行");
const QString Price = QStringLiteral("6.90");
const QString Amount = QStringLiteral("100");
const QString Confirmation = QStringLiteral("买入委托");
const QString Notice = QStringLiteral("买入委托已提交，合同号：");

double Percentile(std::vector<double> samples, double fraction)
{
    const std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

// The anchor's round trip with the process idle: what the last order left the GUI thread (the
// page's work after its notice, the session's hand-overs) has run and a turn of its loop finds
// nothing more, so none of it runs beside the trip. Nothing when the thread never settles or the
// peer is gone.
std::optional<double> IdleTrip(LoopbackRoundTrip& anchor)
{
    const auto idle = [] { return !QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); };
    if (!mainQueueDrained() || !waitFor(idle))
        return std::nullopt;
    const double micros = anchor.trip();
    return micros >= 0 ? std::optional(micros) : std::nullopt;
}

// A page of the benchmark's own: it reads each reply on the delivery thread, as the order view
// does, and wakes whoever waits for it.
class OrderPage : public TradeResponceDispatch
{
public:
    ~OrderPage() override { stopReplies(); }

    int OnTradeRsponceNotify(CTradeResponse* response) override
    {
        OrderTicketRequester::Reply read = OrderTicketRequester::read(*response);
        {
            const std::lock_guard lock(m_mutex);
            if (read.kind == OrderTicketRequester::Reply::StockInformation)
                m_stock = response->GetTradeReplyPacket();
            m_replies.push_back(std::move(read));
        }
        m_arrived.notify_one();
        return 0;
    }

    // The next reply, waiting a few seconds at most.
    std::optional<OrderTicketRequester::Reply> next()
    {
        std::unique_lock lock(m_mutex);
        if (!m_arrived.wait_for(lock, 5s, [this] { return m_taken < m_replies.size(); }))
            return std::nullopt;
        return m_replies[m_taken++];
    }
    pendrel::CTLRefPtr<CTradeReplyData> stockReply() const
    {
        const std::lock_guard lock(m_mutex);
        return m_stock;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<OrderTicketRequester::Reply> m_replies;
    std::size_t m_taken = 0;
    pendrel::CTLRefPtr<CTradeReplyData> m_stock;
};

// An instance id of the shared source, given back when its owner has left the routing tables
// (made before the owner, it goes after it).
struct HeldInstanceId
{
    HeldInstanceId() = default;
    HeldInstanceId(const HeldInstanceId&) = delete;
    HeldInstanceId& operator=(const HeldInstanceId&) = delete;
    ~HeldInstanceId() { QVInstanceIDMan::shareInstance().unRegisterInstanceID(id); }

    const qint64 id = QVInstanceIDMan::shareInstance().getInstanceID();
};

// The demo account logged in at the fake server, with a page of the benchmark's own that takes
// the replies of the cancels (and of the requester's orders).
class OrderSession
{
public:
    OrderSession()
    {
        m_ready = session.started() && session.logIn(TradeAccountFixture::realAccount())
                  && waitFor([this] { return session.accounts.users.getActiveUser() == session.account; });
    }

    bool ready() const { return m_ready; }

    // The order's money back, and whatever the session posted to the GUI thread handled.
    bool cancel(const QString& contract)
    {
        TradeRequest request(*session.account);
        request.setNsInsid(instance.id);
        request.setDelegate(&page);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::CancelOrder);
        request.setRequestParamStr("htbh", contract);
        session.account->sendRequest(&request);
        const bool answered = page.next().has_value();
        QCoreApplication::processEvents();
        return answered;
    }

    // The size of the order packet as the server opened it.
    std::size_t orderBytes() const
    {
        for (const testsupport::BrokerPacket& packet : session.server.Packets()) {
            if (packet.type == TradeReqType::BuyOrder)
                return packet.decoded.size();
        }
        return 0;
    }

    RealTradeSession session;
    HeldInstanceId instance;
    OrderPage page;

private:
    bool m_ready = false;
};

// The requester alone, as the order view drives it, with the stock already shown.
class RequesterDesk
{
public:
    explicit RequesterDesk(OrderSession& session)
        : m_page(session.page)
        , m_ticket{{&session.page, [id = session.instance.id] { return id; }},
                   {&session.session.accounts.users, session.session.accounts.config}}
    {
        m_ready = showStock();
    }

    bool ready() const { return m_ready; }
    // Nothing to fill: the ticket keeps the stock it showed.
    bool fill() { return true; }

    // The order prepared, checked and sent; the contract once the page read it, or nothing.
    std::optional<QString> order()
    {
        m_ticket.prepareOrder(Code, Price, Amount, 0, true);
        if (OrderTicketRequester::check(m_ticket.order()) != OrderTicketRequester::InputFault::None)
            return std::nullopt;
        m_ticket.sendOrder(std::nullopt);
        const std::optional<OrderTicketRequester::Reply> reply = m_page.next();
        if (!reply || reply->kind != OrderTicketRequester::Reply::OrderAccepted)
            return std::nullopt;
        return reply->contract;
    }

private:
    bool showStock()
    {
        if (!m_ticket.queryStock(Code, std::nullopt, true, std::nullopt))
            return false;
        const std::optional<OrderTicketRequester::Reply> query = m_page.next();
        const pendrel::CTLRefPtr<CTradeReplyData> stock = m_page.stockReply();
        if (!query || stock == nullptr)
            return false;
        const OrderTicketRequester::StockReply shown = m_ticket.readStock(*stock);
        m_ticket.takeStock(shown, Price, *query);
        return true;
    }

    OrderPage& m_page;
    OrderTicketRequester m_ticket;
    bool m_ready = false;
};

// The order view of the ordinary-order page, with the program's string table; the user answers
// its confirmation through the session's alert presenter and reads the notice on the desktop.
class PageDesk
{
public:
    explicit PageDesk(OrderSession& session)
        : m_alerts(session.session.accounts.alerts)
        , m_page(session.session, session.session.accounts.config)
    {
    }

    bool ready() const { return true; }

    // The code typed until its stock is shown, then the price and amount of the order.
    bool fill()
    {
        QTest::keyClicks(form().stockCodeTextField, Code);
        const auto shown = [this] {
            return form().stockNameLabel->text() == StockName && !form().jiaGeTextField->text().isEmpty();
        };
        if (!waitFor(shown))
            return false;
        form().jiaGeTextField->setText(Price);
        form().shuliangTextField->setText(Amount);
        return true;
    }

    // The click, the confirmation's yes, and the notice; the contract it names, or nothing.
    std::optional<QString> order()
    {
        const qsizetype alerts = m_alerts.shown().size();
        const qsizetype notices = m_page.desktop.delivered().size();
        form().okMaiMaiButton->click();
        if (m_alerts.shown().size() != alerts + 1 || m_alerts.shown().back().request.messageText != Confirmation
            || !m_alerts.answer(0))
            return std::nullopt;
        if (!waitFor([&] { return m_page.desktop.delivered().size() > notices; }))
            return std::nullopt;
        const QString notice = m_page.desktop.delivered().back().text;
        if (!notice.startsWith(Notice) || notice.size() == Notice.size())
            return std::nullopt;
        return notice.mid(Notice.size());
    }

private:
    const JYMaiMaiViewLayout::Outlets& form() const { return m_page.view.outlets(); }

    FakeAlertPresenter& m_alerts;
    SessionOrderView m_page;
};

// The times of the orders and of the round trips beside them, in microseconds.
struct Samples
{
    std::vector<double> orders;
    std::vector<double> trips;

    void report(benchmark::State& state, std::size_t tripBytes) const
    {
        const double orderP50 = Percentile(orders, 0.50);
        const double orderP99 = Percentile(orders, 0.99);
        const double tripP50 = Percentile(trips, 0.50);
        state.counters["order_p50_us"] = orderP50;
        state.counters["order_p99_us"] = orderP99;
        state.counters["trip_p50_us"] = tripP50;
        state.counters["trip_p99_us"] = Percentile(trips, 0.99);
        // Both against the round trip's median, the machine's usual loopback cost.
        state.counters["p50_in_trips"] = orderP50 / tripP50;
        state.counters["p99_in_trips"] = orderP99 / tripP50;
        state.counters["trip_bytes"] = double(tripBytes);
        // An order whose send waits out a lock for its full 10 ms stands far apart from the rest.
        state.counters["orders_over_5ms"] =
            double(std::count_if(orders.begin(), orders.end(), [](double us) { return us > 5000; }));
    }
};

// One desk's orders, each filled untimed, timed from the click to its contract, then cancelled.
template <typename Desk>
void BM_Orders(benchmark::State& state)
{
    OrderSession session;
    std::optional<Desk> desk;
    if (session.ready())
        desk.emplace(session);
    // One order untimed: the first of a session warms what every later one finds made.
    const std::optional<QString> first = desk && desk->ready() && desk->fill() ? desk->order() : std::nullopt;
    if (!first || !session.cancel(*first)) {
        state.SkipWithError("no order went through the fake trade server");
        return;
    }
    const std::size_t orderBytes = session.orderBytes();
    LoopbackRoundTrip anchor(orderBytes);
    if (!anchor.ok()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    Samples samples;
    for (auto _ : state) {
        const std::optional<double> trip = IdleTrip(anchor);
        if (!trip) {
            state.SkipWithError("no loopback round trip with the process idle");
            return;
        }
        samples.trips.push_back(*trip);
        if (!desk->fill()) {
            state.SkipWithError("the stock never showed");
            return;
        }
        const Clock::time_point click = Clock::now();
        const std::optional<QString> contract = desk->order();
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - click).count();
        if (!contract || !session.cancel(*contract)) {
            state.SkipWithError("an order went without its contract");
            return;
        }
        samples.orders.push_back(micros);
        state.SetIterationTime(micros / 1e6);
    }
    samples.report(state, orderBytes);
}

} // namespace

BENCHMARK_TEMPLATE(BM_Orders, PageDesk)
    ->Name("BM_OrderClickToNotice")
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Orders, RequesterDesk)
    ->Name("BM_OrderRequesterToContract")
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Before the application: the session's files stay out of the user's home.
    TemporaryHome home;
    return runBenchmarksWithApplication(argc, argv);
}
