/*
 * Turns the owner's XML, JSON and image requests into HttpClient sends and routes each reply back
 * to the delegate. requestOf builds the URL or form body beneath a base address fixed at
 * construction. send hands the request to the client with two callbacks bound to the wrapper's
 * context object: on success one of the deliver members, chosen per request kind, runs; on failure
 * fail runs. Every delivery looks the delegate up again through its life token, so a destroyed
 * delegate is skipped.
 */
#include "Trade/JYHTTPRequestManage.h"

#include "Platform/Endpoints.h"
#include "Platform/HttpClient.h"
#include "Platform/WebUrl.h"
#include "Trade/JYHTTPRequestManageDelegate.h"
#include "Trade/JYXMLParser.h"
#include "Trade/JYXMLParserDelegate.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QObject>
#include <QUrlQuery>

#include <algorithm>

const QString JYHTTPRequestManage::TransferFailedMessage = QStringLiteral("网络请求失败");
const QString JYHTTPRequestManage::JsonRefusedMessage = QStringLiteral("JSON解析出错");
const QString JYHTTPRequestManage::ReplyTooLargeMessage = QStringLiteral("返回数据过大");

// A POST carries its parameters in formBody; a GET has them in the URL's query and an empty body.
struct JYHTTPRequestManage::Request
{
    HttpClient::Method method = HttpClient::Method::Get;
    QUrl url;
    QByteArray formBody;
};

// Gives the delegate the outcome of one XML reply, with that reply's request and send dictionary.
class JYHTTPRequestManage::XmlReplyDelivery final : public JYXMLParserDelegate
{
public:
    // Holds references only: it lives on deliverXml's stack for one parse, inside the callback
    // whose captured URL and dictionary it refers to.
    XmlReplyDelivery(JYHTTPRequestManageDelegate& owner, const QUrl& request, const QVariantMap& sendDic)
        : m_owner(owner)
        , m_request(request)
        , m_sendDic(sendDic)
    {
    }

    void xmlParserSuccess(const QVariantMap& xmlDic) override
    {
        m_owner.xmlOrJsonRequestSuccess(m_request, xmlDic, m_sendDic);
    }
    void xmlParserFailureMsg(const QString& message) override { m_owner.requestFailure(m_request, message, m_sendDic); }

private:
    JYHTTPRequestManageDelegate& m_owner;
    const QUrl& m_request;
    const QVariantMap& m_sendDic;
};

namespace {

// Matched against the lowercased media type with its parameters cut off, so "Application/JSON;
// charset=utf-8" is taken.
const QByteArray JsonContentTypes[] = {"application/json", "text/json", "text/javascript", "text/plain", "text/html"};

bool isSameAddress(const QUrl& one, const QUrl& other)
{
    return one.adjusted(QUrl::StripTrailingSlash) == other.adjusted(QUrl::StripTrailingSlash);
}

// Encoded here, so that "+", "&" and "=" in a value reach the server as themselves.
QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QUrlQuery withParameters(QUrlQuery query, const QVariantMap& parameters)
{
    // QVariantMap iterates in key order, so parameters go out sorted by name; a value QVariant
    // cannot turn into text is sent empty.
    for (auto parameter = parameters.begin(); parameter != parameters.end(); ++parameter)
        query.addQueryItem(percentEncoded(parameter.key()), percentEncoded(parameter.value().toString()));
    return query;
}

} // namespace

JYHTTPRequestManage::JYHTTPRequestManage(JYHTTPRequestManageDelegate* delegate, const QString& baseURL)
    : JYHTTPRequestManage(delegate, baseURL, Collaborators())
{
}

// A null delegate leaves the life token empty, which reads as expired, so delegate() answers null
// and every reply is dropped. The base address, debug override included, is worked out once here.
JYHTTPRequestManage::JYHTTPRequestManage(JYHTTPRequestManageDelegate* delegate, const QString& baseURL,
                                         const Collaborators& collaborators)
    : m_delegate(delegate)
    , m_delegateLife(delegate ? delegate->lifeToken() : std::weak_ptr<const bool>())
    , m_client(collaborators.client ? *collaborators.client : HttpClient::sharedInstance())
    , m_baseURL(baseAddress(baseURL, collaborators.endpoints ? *collaborators.endpoints : Endpoints::sharedInstance(),
                            collaborators.config))
    , m_context(std::make_unique<QObject>())
{
}

JYHTTPRequestManage::~JYHTTPRequestManage() = default;

void JYHTTPRequestManage::xmlRequestWithMethod(int method, const QString& path, const QVariantMap& parameters,
                                               const QVariantMap& sendDic)
{
    send(requestOf(method, path, parameters), sendDic, &JYHTTPRequestManage::deliverXml);
}

void JYHTTPRequestManage::jsonRequestWithMethod(int method, const QString& path, const QVariantMap& parameters,
                                                const QVariantMap& sendDic)
{
    send(requestOf(method, path, parameters), sendDic, &JYHTTPRequestManage::deliverJson);
}

void JYHTTPRequestManage::imageRequestWithURLStr(const QString& address, const QVariantMap& sendDic)
{
    send({HttpClient::Method::Get, QUrl(address), QByteArray()}, sendDic, &JYHTTPRequestManage::deliverImage);
}

std::optional<QVariant> JYHTTPRequestManage::acceptedJson(const QByteArray& body, const QByteArray& contentType)
{
    const qsizetype parameters = contentType.indexOf(';');
    // "text/html; charset=gbk" becomes "text/html".
    const QByteArray mediaType = (parameters < 0 ? contentType : contentType.left(parameters)).trimmed().toLower();
    if (std::find(std::begin(JsonContentTypes), std::end(JsonContentTypes), mediaType) == std::end(JsonContentTypes))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty or malformed body fails here, and deliverJson then reports JsonRefusedMessage.
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    // An object becomes a QVariantMap and an array a QVariantList.
    return document.toVariant();
}

// The base address ends in "/", so that paths resolve beneath it.
QUrl JYHTTPRequestManage::baseAddress(const QString& baseURL, const Endpoints& endpoints, const configmanager* config)
{
    QUrl base(baseURL);
    // Only a base equal to the broker service host, trailing slash aside, may be overridden.
    if (isSameAddress(base, QUrl(endpoints.brokerServiceHost()))) {
        const configmanager& configuration = config ? *config : configmanager::shareInstance();
        const QString encoded = configuration.GetConfigValue(QStringLiteral("debug"), QStringLiteral("wt_debug_ac_url"), QString());
        const QUrl debug(tools::Base64Decode(encoded), QUrl::StrictMode);
        if (WebUrl::isWeb(debug))
            base = debug;
    }
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    return base;
}

JYHTTPRequestManage::Request JYHTTPRequestManage::requestOf(int method, const QString& path,
                                                            const QVariantMap& parameters) const
{
    // A path that is itself an absolute URL is used as it stands.
    QUrl url = m_baseURL.resolved(QUrl(path));
    if (method == PostMethod)
        return {HttpClient::Method::Post, url, withParameters(QUrlQuery(), parameters).toString(QUrl::FullyEncoded).toLatin1()};
    // Keeps any query the path already had: "list.xml?x=1" with {a: 2} becomes "list.xml?x=1&a=2".
    url.setQuery(withParameters(QUrlQuery(url), parameters));
    return {HttpClient::Method::Get, url, QByteArray()};
}

// Each answer carries its own request's URL and send dictionary; the callbacks hold the wrapper
// through its context object, so a destroyed wrapper hears nothing.
void JYHTTPRequestManage::send(const Request& request, const QVariantMap& sendDic, Delivery deliver)
{
    // The URL and send dictionary are copied into each callback, so later requests cannot change
    // what an earlier answer reports.
    m_client.send(
        request.method, request.url, request.formBody, m_context.get(),
        [this, url = request.url, sendDic, deliver](const QByteArray& body, const QByteArray& contentType) {
            (this->*deliver)(url, body, contentType, sendDic);
        },
        [this, url = request.url, sendDic](const HttpFailure& failure) {
            // Any failure other than TooLarge is reported as TransferFailedMessage.
            fail(url, failure.kind == HttpFailure::Kind::TooLarge ? ReplyTooLargeMessage : TransferFailedMessage, sendDic);
        });
}

void JYHTTPRequestManage::deliverXml(const QUrl& request, const QByteArray& body, const QByteArray&,
                                     const QVariantMap& sendDic) const
{
    JYHTTPRequestManageDelegate* owner = delegate();
    // Checked at reply time, because the delegate may have gone since the request was sent.
    if (!owner)
        return;
    XmlReplyDelivery delivery(*owner, request, sendDic);
    JYXMLParser(&delivery).xmlParserWithData(body);
}

void JYHTTPRequestManage::deliverJson(const QUrl& request, const QByteArray& body, const QByteArray& contentType,
                                      const QVariantMap& sendDic) const
{
    JYHTTPRequestManageDelegate* owner = delegate();
    if (!owner)
        return;
    if (const std::optional<QVariant> json = acceptedJson(body, contentType))
        owner->xmlOrJsonRequestSuccess(request, *json, sendDic);
    else
        owner->requestFailure(request, JsonRefusedMessage, sendDic);
}

// The body goes to the delegate unchecked; its Content-Type plays no part.
void JYHTTPRequestManage::deliverImage(const QUrl& request, const QByteArray& body, const QByteArray&,
                                       const QVariantMap& sendDic) const
{
    if (JYHTTPRequestManageDelegate* owner = delegate())
        owner->imageRequestSuccess(request, body, sendDic);
}

void JYHTTPRequestManage::fail(const QUrl& request, const QString& message, const QVariantMap& sendDic) const
{
    if (JYHTTPRequestManageDelegate* owner = delegate())
        owner->requestFailure(request, message, sendDic);
}

JYHTTPRequestManageDelegate* JYHTTPRequestManage::delegate() const
{
    // The raw pointer is handed out only while the delegate's token lives.
    return m_delegateLife.expired() ? nullptr : m_delegate;
}
