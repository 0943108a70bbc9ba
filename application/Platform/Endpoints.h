#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The addresses of the services the program talks to, which belong to the deployment.
//
// Contract: the values come from the bundled resource ":/Endpoints.plist"; a property
// list file named by the environment variable QOVAN_ENDPOINTS (read once, when
// sharedInstance() is first used) replaces the values it names. An override value of
// the wrong form, an unknown key or an unreadable file is logged and ignored, so every
// value always has a usable form:
// - quoteHost(): a host name or address, with quotePort();
// - quoteAddresses(): IPv4 addresses in dotted text, in trial order;
// - reachabilityHost(): the host name whose reachability the quote login watches;
// - the ...Host() values: base addresses "http[s]://host[:port]" without a trailing
//   slash, to which the callers append their paths;
// - the ...Base() values: web page bases "http[s]://host[:port][/path]" without a trailing
//   slash, query or fragment, to which the callers append "/" and a stock code;
// - updateAddress(): a full http or https address;
// - selfStockCodecTable(): 64 distinct ASCII characters, none of them "=".
// Code takes a const Endpoints* that defaults to sharedInstance(); tests build one with
// load() from an override file pointing at 127.0.0.1.
class Endpoints
{
public:
    static constexpr const char* OverrideVariable = "QOVAN_ENDPOINTS";
    static constexpr const char* BundledResource = ":/Endpoints.plist";

    // The bundled values, replaced by those the file names (none for an empty path).
    static Endpoints load(const QString& overridePath);
    // Loaded once from the environment's override; never destroyed.
    static const Endpoints& sharedInstance();

    QString quoteHost() const;
    quint16 quotePort() const;
    QStringList quoteAddresses() const;
    QString reachabilityHost() const;

    QString passportHost() const;
    QString accountHost() const;
    QString registrationHost() const;
    // The passport service's registration page, on registrationHost().
    QString registrationPage() const;
    QString selfStockHost() const;
    QString noticeHost() const;
    QString avatarHost() const;
    QString feedbackHost() const;
    QString voteHost() const;
    QString communityHost() const;
    QString newsHost() const;
    QString stockPickingHost() const;
    QString forumHost() const;
    // The trade side's services: broker and server lists, trade web pages, the trading-day
    // calendar, account reports and the new-share list.
    QString brokerServiceHost() const;
    QString tradeWebHost() const;
    QString valueAddedServiceHost() const;
    QString resourceServiceHost() const;
    QString dataWebServiceHost() const;
    // The maker's activity pages (account opening).
    QString activityHost() const;
    QString companyProfileBase() const;
    QString diagnosisBase() const;

    QString updateAddress() const;
    QString selfStockCodecTable() const;

private:
    void overlay(const QVariantMap& values, const QString& source);
    QString text(const char* key) const;

    QVariantMap m_values;
};
