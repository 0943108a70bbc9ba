/*
 * Gathers product and machine identity: the product and version from the bundle list, the first
 * local IPv4 address, the host name, processor identification words and a hardware address. It
 * also holds the dotted-IPv4 check and the ".local" trimming. getLocalIP caches only a found
 * address, under a mutex. getPCName and getCPUSerial use function-local statics, which C++
 * initialises once even across threads. getMacAddr asks the interfaces at every call.
 */
#include "Trade/tools.h"

#include "Platform/NetworkInterfaces.h"
#include "Trade/JYPlistManage.h"

#include "util/TLNetInfo.h"

#include <QLoggingCategory>

#include <cstring>
#include <mutex>

#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(tradeToolsLog)

namespace {

constexpr int AddressEntries = 10;
const QLatin1String LocalDomain(".local");

std::optional<QString> firstLocalAddress()
{
    // Zeroed entries leave slots the call does not fill with empty addresses, which the loop
    // skips.
    pendrel::tagLocalAddr entries[AddressEntries] = {};
    const int count = pendrel::TL_GetLocalAddrInfo(entries, AddressEntries, true);
    qCInfo(tradeToolsLog, "TL_GetLocalAddrInfo : %d", count);
    // The count is also held to the array size in case the call reports more entries than it was
    // given.
    for (int i = 0; i < count && i < AddressEntries; ++i) {
        // strnlen stops at the field's end, so an address filling the whole field without a
        // terminator is not read past.
        const QByteArray address(entries[i].address, qsizetype(strnlen(entries[i].address, sizeof entries[i].address)));
        if (!address.isEmpty())
            return tools::CString2NSstring(address.constData());
    }
    return std::nullopt;
}

QString hostName()
{
    char name[256] = {};
    // Passing one byte less keeps the zeroed last byte as a terminator even when the name is
    // truncated.
    if (gethostname(name, sizeof name - 1) != 0)
        return QStringLiteral("");
    return QString::fromLocal8Bit(name);
}

QString processorIdentification()
{
    unsigned int leaf1[4] = {};
    unsigned int leaf3[4] = {};
#if defined(__x86_64__) || defined(__i386__)
    // __get_cpuid returns without writing when the leaf is above the processor's maximum, so
    // unsupported leaves stay zero.
    __get_cpuid(1, &leaf1[0], &leaf1[1], &leaf1[2], &leaf1[3]);
    __get_cpuid(3, &leaf3[0], &leaf3[1], &leaf3[2], &leaf3[3]);
#endif
    return QString::asprintf("%08X-%08X-%08X", leaf1[0], leaf3[3], leaf3[2]);
}

} // namespace

QString tools::getTradeProductAndVersion(const JYPlistManage* plist)
{
    const JYPlistManage& source = plist ? *plist : JYPlistManage::shareInstance();
    const QString section = QStringLiteral("ProductVersion");
    // A missing key reads "", so the result can be one part alone or "".
    return source.getConfigValueForSectionName(section, QStringLiteral("product"), QStringLiteral(""))
         + source.getConfigValueForSectionName(section, QStringLiteral("version"), QStringLiteral(""));
}

// The identity caches are filled under a lock, so threads that ask first all get one value.
std::optional<QString> tools::getLocalIP()
{
    static std::mutex mutex;
    static std::optional<QString> cached;
    std::lock_guard lock(mutex);
    // A failed search is not stored, so the next call searches again.
    if (!cached)
        cached = firstLocalAddress();
    return cached;
}

QString tools::getPCName()
{
    static const QString name = pcNameFromHostName(hostName());
    return name;
}

QString tools::getCPUSerial()
{
    static const QString serial = processorIdentification();
    return serial;
}

std::optional<QString> tools::getMacAddr()
{
    const std::optional<QByteArray> address = NetworkInterfaces::firstHardwareAddress();
    if (!address) {
        qCWarning(tradeToolsLog, "Error: no running network interface with a hardware address");
        return std::nullopt;
    }
    // toHex('-') gives lower-case pairs such as "00-1a-2b-…"; upper-casing makes them
    // "00-1A-2B-…".
    return QString::fromLatin1(address->toHex('-').toUpper());
}

bool tools::isValidIP(const char* text)
{
    if (text == nullptr)
        return false;
    int groups = 0;
    bool allZero = true;
    for (const char* at = text;; ++at) {
        int digits = 0;
        int value = 0;
        for (; *at >= '0' && *at <= '9'; ++at, ++digits)
            value = digits < 3 ? value * 10 + (*at - '0') : value;
        if (digits == 0 || digits > 3 || value > 255)
            return false;
        allZero = allZero && value == 0;
        ++groups;
        if (*at == 0)
            break;
        if (*at != '.')
            return false;
    }
    return groups == 4 && !allZero;
}

// Only a trailing ".local" goes: a name such as "desk.localdomain" stays whole.
QString tools::pcNameFromHostName(const QString& hostName)
{
    // The length check keeps a name that is exactly ".local" whole.
    if (hostName.size() > LocalDomain.size() && hostName.endsWith(LocalDomain))
        return hostName.chopped(LocalDomain.size());
    return hostName;
}
