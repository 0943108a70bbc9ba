/*
 * Builds the table of service addresses from the bundled property list and then an optional
 * override file. Only keys listed in Entries whose values pass the check for their form are kept.
 * Values are normalised as they come in: text is trimmed, trailing slashes are cut and the port
 * becomes a quint16. The getters therefore only read m_values, and give an empty string, empty
 * list or zero for a key never stored. overlay() replaces values key by key, so an override file
 * needs only the keys it changes.
 */
#include "Platform/Endpoints.h"

#include "Platform/PropertyList.h"
#include "Platform/WebUrl.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(endpointsLog, "qovan.platform.endpoints")

namespace {

enum class Form { HostName, Port, Ipv4List, BaseAddress, PageBase, Address, CodecTable };

struct Entry
{
    const char* key;
    Form form;
};

// The only keys accepted and the form each must have; any other key is logged and dropped.
constexpr Entry Entries[] = {
    {"QuoteHost", Form::HostName},
    {"QuotePort", Form::Port},
    {"QuoteAddresses", Form::Ipv4List},
    {"ReachabilityHost", Form::HostName},
    {"PassportHost", Form::BaseAddress},
    {"AccountHost", Form::BaseAddress},
    {"RegistrationHost", Form::BaseAddress},
    {"SelfStockHost", Form::BaseAddress},
    {"NoticeHost", Form::BaseAddress},
    {"AvatarHost", Form::BaseAddress},
    {"FeedbackHost", Form::BaseAddress},
    {"VoteHost", Form::BaseAddress},
    {"CommunityHost", Form::BaseAddress},
    {"NewsHost", Form::BaseAddress},
    {"StockPickingHost", Form::BaseAddress},
    {"ForumHost", Form::BaseAddress},
    {"BrokerServiceHost", Form::BaseAddress},
    {"TradeWebHost", Form::BaseAddress},
    {"ValueAddedServiceHost", Form::BaseAddress},
    {"ResourceServiceHost", Form::BaseAddress},
    {"DataWebServiceHost", Form::BaseAddress},
    {"ActivityHost", Form::BaseAddress},
    {"CompanyProfileBase", Form::PageBase},
    {"DiagnosisBase", Form::PageBase},
    {"UpdateAddress", Form::Address},
    {"SelfStockCodecTable", Form::CodecTable},
};

constexpr int CodecTableLength = 64;

// An exact, case-sensitive match against the table.
std::optional<Form> formOf(const QString& key)
{
    for (const Entry& entry : Entries) {
        if (key == QLatin1String(entry.key))
            return entry.form;
    }
    return std::nullopt;
}

bool isDottedIpv4(const QString& text)
{
    QHostAddress address;
    // Requires exactly three dots before parsing, so only four-part dotted text passes, whatever
    // other spellings QHostAddress accepts.
    return text.count(QLatin1Char('.')) == 3 && address.setAddress(text)
        && address.protocol() == QAbstractSocket::IPv4Protocol;
}

bool isCodecTable(const QString& text)
{
    // Exactly 64 characters, each between '!' and '~' other than '=', with none repeated. A
    // 64-character text with one letter twice gives a set of 63 and fails.
    if (text.size() != CodecTableLength)
        return false;
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('=');
    });
    return printable && QSet<QChar>(text.begin(), text.end()).size() == CodecTableLength;
}

bool isBaseAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return WebUrl::isWeb(url) && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

bool isPageBase(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Like a base address, but it may carry a path.
    return WebUrl::isWeb(url) && !url.hasQuery() && !url.hasFragment();
}

// The value in its stored form, or invalid when it does not have the key's form.
QVariant normalised(Form form, const QVariant& value)
{
    // isText checks the stored type, so a number given for a host or address is rejected even
    // though it would convert to text.
    const QString text = value.toString().trimmed();
    const bool isText = value.typeId() == QMetaType::QString;
    switch (form) {
    case Form::HostName:
        // Any nonblank trimmed text without a space.
        return isText && !text.isEmpty() && !text.contains(QLatin1Char(' ')) ? QVariant(text) : QVariant();
    case Form::Port: {
        bool ok = false;
        // toLongLong also converts numeric text, so "8080" passes. 0 and 70000 fail the 1 to 65535
        // range.
        const qint64 port = value.toLongLong(&ok);
        return ok && port > 0 && port <= 65535 ? QVariant(quint16(port)) : QVariant();
    }
    case Form::Ipv4List: {
        // The value must be an actual array with at least one entry, and every entry must be
        // dotted IPv4 text. The entries are not trimmed.
        const QStringList addresses = value.toStringList();
        const bool valid = value.typeId() == QMetaType::QVariantList && !addresses.isEmpty()
            && std::all_of(addresses.begin(), addresses.end(), isDottedIpv4);
        return valid ? QVariant(addresses) : QVariant();
    }
    case Form::BaseAddress: {
        QString base = text;
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return isText && isBaseAddress(base) ? QVariant(base) : QVariant();
    }
    case Form::PageBase: {
        QString base = text;
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return isText && isPageBase(base) ? QVariant(base) : QVariant();
    }
    case Form::Address:
        // The full address is stored as given, after trimming.
        return isText && WebUrl::isWeb(QUrl(text, QUrl::StrictMode)) ? QVariant(text) : QVariant();
    case Form::CodecTable:
        return isText && isCodecTable(text) ? QVariant(text) : QVariant();
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

} // namespace

Endpoints Endpoints::load(const QString& overridePath)
{
    Endpoints endpoints;
    // An unreadable bundled file gives an empty map with no warning, so every getter then returns
    // empty or zero.
    endpoints.overlay(PropertyList::readDictionary(QString::fromLatin1(BundledResource)).value_or(QVariantMap()),
                      QString::fromLatin1(BundledResource));
    if (overridePath.isEmpty())
        return endpoints;
    // An unreadable override is logged, and the bundled values stand unchanged.
    const auto overrides = PropertyList::readDictionary(overridePath);
    if (!overrides) {
        qCWarning(endpointsLog).noquote() << "ignored unreadable endpoint file" << overridePath;
        return endpoints;
    }
    endpoints.overlay(*overrides, overridePath);
    return endpoints;
}

const Endpoints& Endpoints::sharedInstance()
{
    // The environment is read once. An empty or unset variable means no override.
    static const auto* endpoints = new Endpoints(load(qEnvironmentVariable(OverrideVariable)));
    return *endpoints;
}

void Endpoints::overlay(const QVariantMap& values, const QString& source)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto form = formOf(it.key());
        // An unknown key and a value of the wrong form are both logged and skipped, leaving any
        // earlier value in place.
        const QVariant value = form ? normalised(*form, it.value()) : QVariant();
        if (!value.isValid()) {
            qCWarning(endpointsLog).noquote() << "ignored endpoint" << it.key() << "from" << source;
            continue;
        }
        // Replaces the bundled value for the same key.
        m_values.insert(it.key(), value);
    }
}

QString Endpoints::text(const char* key) const
{
    // A key never stored gives an empty string.
    return m_values.value(QLatin1String(key)).toString();
}

QString Endpoints::quoteHost() const { return text("QuoteHost"); }
// A missing port reads as 0.
quint16 Endpoints::quotePort() const { return quint16(m_values.value(QStringLiteral("QuotePort")).toUInt()); }
QStringList Endpoints::quoteAddresses() const { return m_values.value(QStringLiteral("QuoteAddresses")).toStringList(); }
QString Endpoints::reachabilityHost() const { return text("ReachabilityHost"); }
QString Endpoints::passportHost() const { return text("PassportHost"); }
QString Endpoints::accountHost() const { return text("AccountHost"); }
QString Endpoints::registrationHost() const { return text("RegistrationHost"); }
// The path is appended to whatever host is stored; with no host the result is only the path.
QString Endpoints::registrationPage() const { return registrationHost() + QStringLiteral("/register?act=enter_client"); }
QString Endpoints::selfStockHost() const { return text("SelfStockHost"); }
QString Endpoints::noticeHost() const { return text("NoticeHost"); }
QString Endpoints::avatarHost() const { return text("AvatarHost"); }
QString Endpoints::feedbackHost() const { return text("FeedbackHost"); }
QString Endpoints::voteHost() const { return text("VoteHost"); }
QString Endpoints::communityHost() const { return text("CommunityHost"); }
QString Endpoints::newsHost() const { return text("NewsHost"); }
QString Endpoints::stockPickingHost() const { return text("StockPickingHost"); }
QString Endpoints::forumHost() const { return text("ForumHost"); }
QString Endpoints::brokerServiceHost() const { return text("BrokerServiceHost"); }
QString Endpoints::tradeWebHost() const { return text("TradeWebHost"); }
QString Endpoints::valueAddedServiceHost() const { return text("ValueAddedServiceHost"); }
QString Endpoints::resourceServiceHost() const { return text("ResourceServiceHost"); }
QString Endpoints::dataWebServiceHost() const { return text("DataWebServiceHost"); }
QString Endpoints::activityHost() const { return text("ActivityHost"); }
QString Endpoints::companyProfileBase() const { return text("CompanyProfileBase"); }
QString Endpoints::diagnosisBase() const { return text("DiagnosisBase"); }
QString Endpoints::updateAddress() const { return text("UpdateAddress"); }
QString Endpoints::selfStockCodecTable() const { return text("SelfStockCodecTable"); }
