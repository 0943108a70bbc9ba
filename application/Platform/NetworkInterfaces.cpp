/*
 * Answers each query by reading the getifaddrs list afresh and asking a visitor about each entry,
 * stopping at the first entry it answers for; link-layer entries yield 6-byte hardware addresses
 * and IPv4 entries answer the route question.
 */
#include "Platform/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <functional>

namespace {

constexpr int HardwareAddressLength = 6;

bool usable(const ifaddrs* entry)
{
    const unsigned flags = entry->ifa_flags;
    // An entry without an address is unusable, which also guards the sa_family read that follows
    // usable() in hasUsableIPv4.
    return entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

std::optional<QByteArray> hardwareAddress(const ifaddrs* entry)
{
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
        return std::nullopt;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
    // Any other length counts as no address, so callers only ever get exactly 6 bytes.
    if (link->sll_halen != HardwareAddressLength)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(link->sll_addr), HardwareAddressLength);
}

// The first answer of the visitor over the interface list; nothing when the list cannot be read.
template <typename Result>
std::optional<Result> firstOf(const std::function<std::optional<Result>(const ifaddrs*)>& visit)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<Result> found;
    for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next)
        found = visit(entry);
    // The list is freed only after the scan, and results are copied out of it, so nothing returned
    // points into freed memory.
    freeifaddrs(list);
    return found;
}

}

std::optional<QByteArray> NetworkInterfaces::firstHardwareAddress()
{
    return firstOf<QByteArray>([](const ifaddrs* entry) {
        return usable(entry) ? hardwareAddress(entry) : std::nullopt;
    });
}

std::optional<QByteArray> NetworkInterfaces::hardwareAddressOf(const QString& name)
{
    const QByteArray wanted = name.toLocal8Bit();
    return firstOf<QByteArray>([&](const ifaddrs* entry) {
        // Matches the name byte for byte in local encoding; unlike firstHardwareAddress, it does
        // not require the interface to be up or running.
        return wanted == entry->ifa_name ? hardwareAddress(entry) : std::nullopt;
    });
}

bool NetworkInterfaces::hasUsableIPv4()
{
    return firstOf<bool>([](const ifaddrs* entry) -> std::optional<bool> {
        if (usable(entry) && entry->ifa_addr->sa_family == AF_INET)
            return true;
        return std::nullopt;
    }).has_value();
}
