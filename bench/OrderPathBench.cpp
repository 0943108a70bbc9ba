// A user's order from the click to its contract number: the order ticket's requester sends a
// confirmed buy through a logged-in account's real trade session (engine and trade library) to
// the fake trade server on loopback, until the page's requester has read the reply with the
// contract. Each order is timed beside a plain loopback TCP round trip of the order packet's size,
// so the figures can be read against the machine of the moment: p50 and p99 of both in
// microseconds, the order's p50 and p99 in round-trip medians, and the orders over 5 ms. Each
// order is cancelled untimed afterwards, so the demo account's money lasts for any number of
// orders.
#include "RealTradeSession.h"
#include "TemporaryHome.h"
#include "WaitFor.h"
#include "support/ApplicationBenchmarkMain.h"

#include "Trade/OrderTicketRequester.h"
#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/TradeResponceDispatch.h"
#include "Trade/UserManager.h"

#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeResponse.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The order: a limit buy below the last price, so it stays open and only holds its money back.
const QString Code = QStringLiteral("600000");
const QString Price = QStringLiteral("6.90");
const QString Amount = QStringLiteral("100");

double Percentile(std::vector<double> samples, double fraction)
{
    const std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

void NoDelay(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

bool SendAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReceiveAll(int fd, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = recv(fd, data, size, 0);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The anchor: a blocking, no-delay loopback client whose peer thread answers each request of
// `size` bytes with as many bytes.
class PlainRoundTrip
{
public:
    explicit PlainRoundTrip(std::size_t size)
        : m_request(size, 'q')
        , m_reply(size, '\0')
    {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0
            || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(listener);
            return;
        }
        m_peer = std::thread([listener, size] { answer(listener, size); });
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        NoDelay(m_fd);
        m_ok = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~PlainRoundTrip()
    {
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        if (m_peer.joinable())
            m_peer.join();
    }

    bool ok() const { return m_ok; }
    // Microseconds of one round trip; negative when the peer is gone.
    double trip()
    {
        const Clock::time_point start = Clock::now();
        if (!SendAll(m_fd, m_request.data(), m_request.size()) || !ReceiveAll(m_fd, m_reply.data(), m_reply.size()))
            return -1;
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }

private:
    static void answer(int listener, std::size_t size)
    {
        const int fd = accept(listener, nullptr, nullptr);
        close(listener);
        if (fd < 0)
            return;
        NoDelay(fd);
        std::string buffer(size, '\0');
        while (ReceiveAll(fd, buffer.data(), size) && SendAll(fd, buffer.data(), size)) {
        }
        close(fd);
    }

    std::string m_request;
    std::string m_reply;
    std::thread m_peer;
    int m_fd = -1;
    bool m_ok = false;
};

// The ticket's page: it reads each reply on the delivery thread, as the order view does, and
// wakes whoever waits for it.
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

// The demo account logged in at the fake server, and a ticket that has shown the stock, as the
// order view has when the user clicks.
class OrderDesk
{
public:
    OrderDesk()
    {
        m_ready = m_session.started() && m_session.logIn(TradeAccountFixture::realAccount())
                  && waitFor([this] { return m_session.accounts.users.getActiveUser() == m_session.account; })
                  && showStock();
    }

    bool ready() const { return m_ready; }

    // The click: the order prepared, checked and sent; the contract once the page read it, or
    // nothing.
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

    // The order's money back, and whatever the session posted to the GUI thread handled.
    bool cancel(const QString& contract)
    {
        TradeRequest request(*m_session.account);
        request.setNsInsid(m_instance.id);
        request.setDelegate(&m_page);
        request.setRequestParamInteger(TradeRequest::ReqTypeKey, TradeReqType::CancelOrder);
        request.setRequestParamStr("htbh", contract);
        m_session.account->sendRequest(&request);
        const bool answered = m_page.next().has_value();
        QCoreApplication::processEvents();
        return answered;
    }

    // The size of the order packet as the server opened it.
    std::size_t orderBytes() const
    {
        for (const testsupport::BrokerPacket& packet : m_session.server.Packets()) {
            if (packet.type == TradeReqType::BuyOrder)
                return packet.decoded.size();
        }
        return 0;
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

    RealTradeSession m_session;
    HeldInstanceId m_instance;
    OrderPage m_page;
    OrderTicketRequester m_ticket{{&m_page, [id = m_instance.id] { return id; }},
                                  {&m_session.accounts.users, m_session.accounts.config}};
    bool m_ready = false;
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

void BM_OrderClickToContract(benchmark::State& state)
{
    OrderDesk desk;
    // One order untimed: the first of a session warms what every later one finds made.
    const std::optional<QString> first = desk.ready() ? desk.order() : std::nullopt;
    if (!first || !desk.cancel(*first)) {
        state.SkipWithError("no order went through the fake trade server");
        return;
    }
    const std::size_t orderBytes = desk.orderBytes();
    PlainRoundTrip anchor(orderBytes);
    if (!anchor.ok()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    Samples samples;
    for (auto _ : state) {
        samples.trips.push_back(anchor.trip());
        const Clock::time_point click = Clock::now();
        const std::optional<QString> contract = desk.order();
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - click).count();
        if (!contract || !desk.cancel(*contract)) {
            state.SkipWithError("an order went without its contract");
            return;
        }
        samples.orders.push_back(micros);
        state.SetIterationTime(micros / 1e6);
    }
    samples.report(state, orderBytes);
}

} // namespace

BENCHMARK(BM_OrderClickToContract)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Before the application: the session's files stay out of the user's home.
    TemporaryHome home;
    return runBenchmarksWithApplication(argc, argv);
}
