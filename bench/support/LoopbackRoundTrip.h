#pragma once

#include <cstddef>
#include <string>
#include <thread>

// The anchor the order benchmarks read their figures against: a blocking, no-delay TCP client on
// 127.0.0.1 whose peer thread echoes each request of the given size.
class LoopbackRoundTrip
{
public:
    explicit LoopbackRoundTrip(std::size_t size);
    ~LoopbackRoundTrip();
    LoopbackRoundTrip(const LoopbackRoundTrip&) = delete;
    LoopbackRoundTrip& operator=(const LoopbackRoundTrip&) = delete;

    bool ok() const { return m_ok; }
    // Microseconds of one round trip; negative when the peer is gone.
    double trip();

private:
    static void echo(int listener, std::size_t size);

    std::string m_request;
    std::string m_reply;
    std::thread m_peer;
    int m_fd = -1;
    bool m_ok = false;
};
