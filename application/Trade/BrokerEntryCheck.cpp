#include "Trade/BrokerEntryCheck.h"

#include "Platform/Gb18030Codec.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace {

constexpr int TypeDataItems = 6;
constexpr int ValueFields = 3;
constexpr int HighestPort = 65535;
// Sections of server.ini the library keeps for itself (names match trimmed and without case): a
// broker of such a name would write its servers among them, and its removal would empty the whole
// section.
const QLatin1String OwnSections[] = {QLatin1String("server_list"), QLatin1String("cur_server_name"),
                                     QLatin1String("server_balance")};

bool endsALine(const QString& text)
{
    return text.contains(QChar(u'\0')) || text.contains(u'\n') || text.contains(u'\r');
}

// A key or section name of server.ini that stays within its line and its folder, and reads back
// as itself: not commented out, not trimmed, not empty (the library skips an empty one).
bool isPlainName(const QString& name)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([/\\\[\]=;#]|\.\.)"));
    return !name.isEmpty() && !endsALine(name) && !name.contains(forbidden) && name.trimmed() == name;
}

bool isOwnSection(const QString& name)
{
    return std::any_of(std::begin(OwnSections), std::end(OwnSections),
                       [trimmed = name.trimmed()](QLatin1String section) {
                           return trimmed.compare(section, Qt::CaseInsensitive) == 0;
                       });
}

// The INI reader reads bytes: a section's header ends at its first "]" byte, and the second
// GB18030 byte of some characters is one.
bool readsBackAsSection(const QString& name)
{
    return !Gb18030Codec::encode(name).contains(']');
}

bool isBrokerName(const QString& name)
{
    return isPlainName(name) && !name.contains(u',') && !isOwnSection(name) && readsBackAsSection(name);
}

bool isBrokerValue(const QString& value)
{
    const QStringList fields = value.split(u',');
    return !endsALine(value) && fields.size() == ValueFields && fields.front().split(u'_').size() == TypeDataItems
           && (fields.back().isEmpty() || isBrokerName(fields.back()));
}

bool isHostAndPort(const QString& address)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z0-9._-]+:([0-9]{1,5}))")));
    const QRegularExpressionMatch match = form.match(address);
    if (!match.hasMatch())
        return false;
    const int port = match.captured(1).toInt();
    return port >= 1 && port <= HighestPort;
}

} // namespace

QString BrokerEntryCheck::brokerRefusal(const QString& name, const QString& value)
{
    if (!isBrokerName(name))
        return QStringLiteral("broker name");
    if (!value.isEmpty() && !isBrokerValue(value))
        return QStringLiteral("broker value");
    return QString();
}

QString BrokerEntryCheck::serverRefusal(const QString& serverName, const QString& address, const QString& brokerName)
{
    if (!isBrokerName(brokerName))
        return QStringLiteral("broker name");
    if (!isPlainName(serverName))
        return QStringLiteral("server name");
    if (!address.isEmpty() && !isHostAndPort(address))
        return QStringLiteral("server address");
    return QString();
}
