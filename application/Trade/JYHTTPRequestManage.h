#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class configmanager;
class Endpoints;
class HttpClient;
class JYHTTPRequestManageDelegate;
class QObject;

// One owner's requests to one of the trade side's web services: XML, JSON and image replies,
// each answered to the owner (the delegate) with the URL of its request and its send dictionary.
//
// Method code 1 sends a POST with the parameters as a form body; every other code a GET with the
// parameters in the query. A path is resolved beneath the base address ("list.xml" on
// "http://h/svc" is "http://h/svc/list.xml"; a leading "/" starts at the host). XML replies are read by
// JYXMLParser; a JSON reply is taken when it is served as application/json, text/json,
// text/javascript, text/plain or text/html and parses. A failed transfer is reported with
// TransferFailedMessage, a reply the client cut off for its size (HttpFailure::Kind::TooLarge)
// with ReplyTooLargeMessage, a JSON reply not taken with JsonRefusedMessage.
//
// On the broker service's base address, "wt_debug_ac_url" of the trade configuration's [debug]
// section, Base64 of an http or https address, replaces the base address; any other text there is
// ignored. It is read when the wrapper is made.
//
// Contract: GUI thread; the collaborators outlive the wrapper. Answers come later, never inside a
// request call; a wrapper destroyed first hears nothing, and a delegate may destroy its wrapper
// while it hears.
class JYHTTPRequestManage
{
public:
    struct Collaborators
    {
        HttpClient* client = nullptr;           // the shared client when null
        const Endpoints* endpoints = nullptr;   // the shared endpoints when null
        const configmanager* config = nullptr;  // the shared trade configuration when null
    };

    static constexpr int PostMethod = 1;
    static constexpr int GetMethod = 2;
    static const QString TransferFailedMessage;
    static const QString JsonRefusedMessage;
    static const QString ReplyTooLargeMessage;

    // Over the shared collaborators.
    JYHTTPRequestManage(JYHTTPRequestManageDelegate* delegate, const QString& baseURL);
    JYHTTPRequestManage(JYHTTPRequestManageDelegate* delegate, const QString& baseURL,
                        const Collaborators& collaborators);
    ~JYHTTPRequestManage();
    JYHTTPRequestManage(const JYHTTPRequestManage&) = delete;
    JYHTTPRequestManage& operator=(const JYHTTPRequestManage&) = delete;

    // Empty parameters send none.
    void xmlRequestWithMethod(int method, const QString& path, const QVariantMap& parameters,
                              const QVariantMap& sendDic);
    void jsonRequestWithMethod(int method, const QString& path, const QVariantMap& parameters,
                               const QVariantMap& sendDic);
    // A GET of an absolute address.
    void imageRequestWithURLStr(const QString& address, const QVariantMap& sendDic);

    // The parsed JSON of a reply served with that Content-Type; none when it is not taken.
    static std::optional<QVariant> acceptedJson(const QByteArray& body, const QByteArray& contentType);

private:
    struct Request;
    class XmlReplyDelivery;
    // Hands one reply to the delegate.
    using Delivery = void (JYHTTPRequestManage::*)(const QUrl& request, const QByteArray& body,
                                                   const QByteArray& contentType, const QVariantMap& sendDic) const;

    static QUrl baseAddress(const QString& baseURL, const Endpoints& endpoints, const configmanager* config);
    Request requestOf(int method, const QString& path, const QVariantMap& parameters) const;
    void send(const Request& request, const QVariantMap& sendDic, Delivery deliver);
    void deliverXml(const QUrl& request, const QByteArray& body, const QByteArray& contentType,
                    const QVariantMap& sendDic) const;
    void deliverJson(const QUrl& request, const QByteArray& body, const QByteArray& contentType,
                     const QVariantMap& sendDic) const;
    void deliverImage(const QUrl& request, const QByteArray& body, const QByteArray& contentType,
                      const QVariantMap& sendDic) const;
    void fail(const QUrl& request, const QString& message, const QVariantMap& sendDic) const;
    JYHTTPRequestManageDelegate* delegate() const;

    JYHTTPRequestManageDelegate* m_delegate;
    std::weak_ptr<const bool> m_delegateLife;
    HttpClient& m_client;
    QUrl m_baseURL;
    // The requests' context: destroyed with the wrapper, it drops their answers.
    std::unique_ptr<QObject> m_context;
};
