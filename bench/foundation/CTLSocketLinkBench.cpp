// A TCP link against a plain blocking socket, both talking to the same loopback peer: round trips
// of a 64-byte request written as one send and as two (p50, p99 and p99.9 in microseconds over
// 10,000 trips, and the number of trips over 1 ms), and the throughput of 1 KiB and 1 MiB
// messages to a peer that reads and discards.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/NetTestSetup.h"
#include "support/ThreadStartBarrier.h"
#include "util/xml/CTLClientNotify.h"

namespace {

constexpr std::size_t kRequestBytes = 64;
constexpr std::size_t kBatchBytes = 4u << 20;
using Clock = std::chrono::steady_clock;

// One connection at a time on 127.0.0.1: answers every 64 request bytes with 64 bytes, or reads
// and discards, counting what it read.
class Peer {
 public:
  explicit Peer(bool answer) : answer_(answer) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Peer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    if (thread_.joinable()) thread_.join();
  }

  unsigned short port() const { return port_; }
  // Sleeps until the peer has read at least total bytes.
  void AwaitReceived(std::size_t total) const {
    for (std::size_t seen = received_.load(std::memory_order_acquire); seen < total;
         seen = received_.load(std::memory_order_acquire))
      received_.wait(seen, std::memory_order_acquire);
  }

 private:
  void Serve() {
    const int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    std::vector<char> buffer(1 << 20);
    const std::string reply(kRequestBytes, 'r');
    std::size_t pending = 0;
    for (;;) {
      const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) break;
      received_.fetch_add(static_cast<std::size_t>(n), std::memory_order_release);
      received_.notify_all();
      if (!answer_) continue;
      for (pending += static_cast<std::size_t>(n); pending >= kRequestBytes; pending -= kRequestBytes)
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    close(fd);
  }

  const bool answer_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<std::size_t> received_{0};
  std::thread thread_;
};

// The library's link: a client notify whose receive delegate counts the bytes.
class LinkClient {
 public:
  explicit LinkClient(unsigned short port) {
    notify_.m_dgReceive.bind(this, &LinkClient::OnReceive);
    ok_ = net_.result() == 0 && notify_.Connect("127.0.0.1", port, nullptr) == 0 &&
          testsupport::WaitUntil([&] { return notify_.IsConnected(); });
  }
  bool ok() const { return ok_; }
  void Send(const char* data, std::size_t size) { notify_.Send(data, static_cast<int>(size), 0); }
  // Sleeps rather than spins, so the worker that delivers the reply has a processor.
  void AwaitReply(std::size_t total) {
    for (std::size_t seen = replied_.load(std::memory_order_acquire); seen < total;
         seen = replied_.load(std::memory_order_acquire))
      replied_.wait(seen, std::memory_order_acquire);
  }

 private:
  int OnReceive(pendrel::CTLNetNotify*, unsigned int, int length, const char*) {
    replied_.fetch_add(static_cast<std::size_t>(length), std::memory_order_release);
    replied_.notify_one();
    return 0;
  }

  testsupport::NetTestSetup net_{"ThreadCount=2\n"};
  pendrel::CTLClientNotify notify_;
  testsupport::DetachOnExit detach_{notify_};
  std::atomic<std::size_t> replied_{0};
  bool ok_ = false;
};

// The baseline: a blocking socket with no-delay, replies read on the sending thread.
class PlainClient {
 public:
  explicit PlainClient(unsigned short port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~PlainClient() { close(fd_); }
  bool ok() const { return ok_; }
  void Send(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = send(fd_, data, size, MSG_NOSIGNAL);
      if (n <= 0) return;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  void AwaitReply(std::size_t total) {
    char buffer[4096];
    while (replied_ < total) {
      const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return;
      replied_ += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_ = -1;
  std::size_t replied_ = 0;
  bool ok_ = false;
};

double Percentile(std::vector<double>& samples, double fraction) {
  const std::size_t at = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
  return samples[at];
}

// state.range(0): the number of sends the request is written in (1 or 2).
template <class Client>
void RoundTrip(benchmark::State& state) {
  Peer peer(true);
  Client client(peer.port());
  if (peer.port() == 0 || !client.ok()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  const std::string request(kRequestBytes, 'q');
  const std::size_t first = state.range(0) == 1 ? kRequestBytes : kRequestBytes / 4;
  std::vector<double> micros;
  std::size_t replied = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    client.Send(request.data(), first);
    if (first < kRequestBytes) client.Send(request.data() + first, kRequestBytes - first);
    client.AwaitReply(replied += kRequestBytes);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["over_1ms"] = double(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 1000; }));
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["p99.9_us"] = Percentile(micros, 0.999);
}

// state.range(0): the message size; each iteration sends 4 MiB and waits until the peer read it.
template <class Client>
void Throughput(benchmark::State& state) {
  Peer peer(false);
  Client client(peer.port());
  if (peer.port() == 0 || !client.ok()) {
    state.SkipWithError("no loopback connection");
    return;
  }
  const std::string message(static_cast<std::size_t>(state.range(0)), 'x');
  const std::size_t batch = std::max<std::size_t>(1, kBatchBytes / message.size());
  std::size_t total = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < batch; ++i) client.Send(message.data(), message.size());
    total += batch * message.size();
    peer.AwaitReceived(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(total));
}

}  // namespace

BENCHMARK(RoundTrip<LinkClient>)->Arg(1)->Arg(2)->Iterations(10000)->UseRealTime();
BENCHMARK(RoundTrip<PlainClient>)->Arg(1)->Arg(2)->Iterations(10000)->UseRealTime();
BENCHMARK(Throughput<LinkClient>)->Arg(1024)->Arg(1 << 20)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Throughput<PlainClient>)->Arg(1024)->Arg(1 << 20)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
