#include "LoopbackRoundTrip.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

void noDelay(int fd)
{
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

bool sendAll(int fd, const char* data, std::size_t size)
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

// Loops over partial reads until size bytes have arrived; a closed peer (recv gives 0) or an error
// gives false.
bool receiveAll(int fd, char* data, std::size_t size)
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

} // namespace

LoopbackRoundTrip::LoopbackRoundTrip(std::size_t size)
    : m_request(size, 'q')
    , m_reply(size, '\0')
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the kernel picks one, and getsockname writes it back into address,
    // which connect then uses.
    socklen_t length = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0
        || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(listener);
        return;
    }
    m_peer = std::thread([listener, size] { echo(listener, size); });
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    noDelay(m_fd);
    m_ok = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

LoopbackRoundTrip::~LoopbackRoundTrip()
{
    shutdown(m_fd, SHUT_RDWR);
    close(m_fd);
    if (m_peer.joinable())
        m_peer.join();
}

double LoopbackRoundTrip::trip()
{
    const auto start = std::chrono::steady_clock::now();
    if (!sendAll(m_fd, m_request.data(), m_request.size()) || !receiveAll(m_fd, m_reply.data(), m_reply.size()))
        return -1;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void LoopbackRoundTrip::echo(int listener, std::size_t size)
{
    const int fd = accept(listener, nullptr, nullptr);
    // Only one connection is ever accepted, so the listener is closed straight after it.
    close(listener);
    if (fd < 0)
        return;
    noDelay(fd);
    std::string buffer(size, '\0');
    while (receiveAll(fd, buffer.data(), size) && sendAll(fd, buffer.data(), size)) {
    }
    close(fd);
}
