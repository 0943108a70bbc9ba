/*
 * Tests JYHTTPRequestManage, which sends XML, JSON and image requests against a base address and
 * reports each outcome to its delegate with the request's URL and the caller's send dictionary.
 * WrapperServices runs a local FakeHttpServer and a client stack: a NetworkHttpClient on
 * FakeTimerFactory, so timeouts fire only when advanced, inside a CountingHttpClient that counts
 * finished transfers. WrapperOwner records every answer. The cases cover encodings, parse, size
 * and transfer failures, content types, method codes and query encoding, and objects destroyed
 * mid-transfer. They also cover the Base64 debug URL that redirects only the broker service host.
 */
#include "Trade/JYHTTPRequestManage.h"

#include "CountingHttpClient.h"
#include "FakeHttpServer.h"
#include "FakeTimerFactory.h"
#include "QStringPrinting.h"
#include "TradeEngineHome.h"
#include "WaitFor.h"

#include "Platform/Endpoints.h"
#include "Platform/Gb18030Codec.h"
#include "Platform/NetworkHttpClient.h"
#include "Platform/PropertyList.h"
#include "Trade/JYHTTPRequestManageDelegate.h"
#include "Trade/JYXMLParser.h"
#include "Trade/configmanager.h"
#include "Trade/tools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVariantList>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString StockName = QStringLiteral("浦发银行");
// The dictionary an XML reply becomes: the stock element's name is the key and a list of its
// attribute maps the value. The ret and list wrappers leave no trace.
const QVariantMap StockDictionary{{"stock", QVariantList{QVariantMap{{"code", "600000"}, {"name", StockName}}}}};

// One delegate call: source holds the parsed reply for a success or the bytes for an image, and
// message holds the text of a failure.
struct WrapperAnswer
{
    enum class Kind { Success, Failure, Image };

    Kind kind;
    QUrl request;
    QVariant source;
    QString message;
    QVariantMap sendDic;
};

// onAnswer runs after a success or a failure is recorded, letting a test act inside the callback.
// Image answers do not call it, so image tests wait on the client's finished count instead.
class WrapperOwner : public JYHTTPRequestManageDelegate
{
public:
    void xmlOrJsonRequestSuccess(const QUrl& request, const QVariant& source, const QVariantMap& sendDic) override
    {
        answers.push_back({WrapperAnswer::Kind::Success, request, source, QString(), sendDic});
        if (onAnswer)
            onAnswer();
    }
    void requestFailure(const QUrl& request, const QString& message, const QVariantMap& sendDic) override
    {
        answers.push_back({WrapperAnswer::Kind::Failure, request, QVariant(), message, sendDic});
        if (onAnswer)
            onAnswer();
    }
    void imageRequestSuccess(const QUrl& request, const QByteArray& imageData, const QVariantMap& sendDic) override
    {
        answers.push_back({WrapperAnswer::Kind::Image, request, imageData, QString(), sendDic});
    }

    std::vector<WrapperAnswer> answers;
    std::function<void()> onAnswer;
};

// An empty declaration gives the undeclared case; the name bytes are inserted as given, in
// whatever encoding the caller chose.
QByteArray stockXml(const QByteArray& declaration, const QByteArray& encodedName)
{
    return declaration + "<ret><list><stock code=\"600000\" name=\"" + encodedName + "\"/></list></ret>";
}

// Answers the code it was asked for (in the query, or in the form of a POST), so that a reply
// shows which request it answers.
FakeHttpResponse answerCode(const FakeHttpRequest& request)
{
    // The body is read as Latin-1 so its percent-encoded bytes pass through unchanged for
    // QUrlQuery to decode.
    const QString query = request.method == "POST" ? QString::fromLatin1(request.body) : request.query;
    const QString code = QUrlQuery(query).queryItemValue("code", QUrl::FullyDecoded);
    return FakeHttpResponse{200, "<ret><stock code=\"" + code.toUtf8() + "\"/></ret>", "text/xml"};
}

// One FakeHttpServer and the client stack every wrapper of a test uses.
struct WrapperServices
{
    // Declared in dependency order: the network client takes the timers, and the counting client
    // wraps the network client. Each test declares its wrappers after this object, so they are
    // destroyed before the client and owner they point to.
    FakeHttpServer server;
    FakeTimerFactory timers;
    NetworkHttpClient network{&timers};
    CountingHttpClient client{network};
    WrapperOwner owner;

    WrapperServices()
    {
        EXPECT_TRUE(server.listen());
        const QByteArray gbkName = Gb18030Codec::encode(StockName);
        server.route("/gb2312.xml", FakeHttpResponse{200, stockXml(R"(<?xml version="1.0" encoding="GB2312"?>)", gbkName), "text/xml"});
        server.route("/utf8.xml", FakeHttpResponse{200, stockXml(R"(<?xml version="1.0" encoding="UTF-8"?>)", StockName.toUtf8()), "text/xml"});
        // GB bytes with no declaration. The first test expects the same name back from this route,
        // so a reply without a declaration must be decoded as GB rather than UTF-8.
        server.route("/undeclared.xml", FakeHttpResponse{200, stockXml("", gbkName), "text/xml"});
        // The stock element is never closed, which makes the parse fail.
        server.route("/broken.xml", FakeHttpResponse{200, "<ret><stock code=\"600000\"></ret>", "text/xml"});
        server.route("/empty.xml", FakeHttpResponse{200, "", "text/xml"});
        server.route("/error", FakeHttpResponse{500, "oops"});
        // The explicit length keeps the bytes after the embedded NULs, which a plain C-string
        // constructor would cut off.
        server.route("/logo.png", FakeHttpResponse{200, QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), "image/png"});
        server.route("/quote.xml", answerCode);
        server.route("/svc/quote.xml", answerCode);
    }

    // An empty base means the server's own address. The third collaborator, a configuration, is
    // null here, while the debug tests pass one.
    std::unique_ptr<JYHTTPRequestManage> wrapper(const QString& base = QString())
    {
        return std::make_unique<JYHTTPRequestManage>(&owner, base.isEmpty() ? server.baseAddress() : base,
                                                     JYHTTPRequestManage::Collaborators{&client, &endpoints(), nullptr});
    }

    static const Endpoints& endpoints()
    {
        static const Endpoints bundled = Endpoints::load(QString());
        return bundled;
    }

    // True once at least count answers are recorded; false if waitFor gives up first, which the
    // tests turn into an assertion failure.
    bool answered(std::size_t count = 1)
    {
        return waitFor([&] { return owner.answers.size() >= count; });
    }
};

// An arbitrary dictionary that must come back unchanged with every answer.
const QVariantMap WrapperSendDic{{"type", "list"}, {"retry", 2}};

} // namespace

TEST(JYHTTPRequestManage, XmlRepliesArriveAsAttributeDictionaries)
{
    WrapperServices served;
    const auto wrapper = served.wrapper();
    // The same name must arrive from GB2312 bytes, UTF-8 bytes and undeclared GB bytes alike.
    for (const char* path : {"/gb2312.xml", "/utf8.xml", "/undeclared.xml"}) {
        served.owner.answers.clear();
        wrapper->xmlRequestWithMethod(2, QString::fromLatin1(path), {}, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << path;
        const WrapperAnswer& answer = served.owner.answers.front();
        ASSERT_EQ(answer.kind, WrapperAnswer::Kind::Success) << path << " " << answer.message.toStdString();
        EXPECT_EQ(answer.source.toMap(), StockDictionary) << path;
        EXPECT_EQ(answer.sendDic, WrapperSendDic) << path;
        EXPECT_EQ(answer.request, QUrl(served.server.baseAddress() + QString::fromLatin1(path))) << path;
    }
}

TEST(JYHTTPRequestManage, BadXmlRepliesAndFailedTransfersAreFailuresWithTheirText)
{
    WrapperServices served;
    const auto wrapper = served.wrapper();
    // An unclosed element gives the parse error and an empty body the no-data message. A 500
    // status and an unknown path both give the transfer failure.
    const std::pair<const char*, QString> cases[] = {
        {"/broken.xml", JYXMLParser::ParseErrorMessage},
        {"/empty.xml", JYXMLParser::NoDataMessage},
        {"/error", JYHTTPRequestManage::TransferFailedMessage},
        {"/unrouted", JYHTTPRequestManage::TransferFailedMessage},
    };
    for (const auto& [path, message] : cases) {
        served.owner.answers.clear();
        wrapper->xmlRequestWithMethod(2, QString::fromLatin1(path), {}, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << path;
        const WrapperAnswer& answer = served.owner.answers.front();
        EXPECT_EQ(answer.kind, WrapperAnswer::Kind::Failure) << path;
        EXPECT_EQ(answer.message, message) << path;
        EXPECT_EQ(answer.sendDic, WrapperSendDic) << path;
        EXPECT_EQ(answer.request.path(), QString::fromLatin1(path));
    }
}

// A 7 MB calendar (a million days) is cut off as it arrives instead of being read whole and
// parsed; an element of 100,000 attributes (1 MB) is refused before it is read. Each is a
// failure with its message, and the wrapper answers its next request.
TEST(JYHTTPRequestManage, HostileRepliesAreRefusedWithTheirMessageAndTheWrapperGoesOn)
{
    WrapperServices served;
    // 1,000,001 entries of 7 bytes each, about 7 MB in one JSON array.
    const QByteArray calendar = "[\"0101\"" + QByteArray(",\"0102\"").repeated(1000000) + "]";
    served.server.route("/json_2026.txt", FakeHttpResponse{200, calendar, "text/plain"});
    QByteArray crowded = "<r";
    for (int i = 0; i < 100000; ++i)
        crowded += " a" + QByteArray::number(i) + "=\"\"";
    served.server.route("/crowded.xml", FakeHttpResponse{200, crowded + "/>", "text/xml"});
    const auto wrapper = served.wrapper();

    wrapper->jsonRequestWithMethod(2, "/json_2026.txt", {}, WrapperSendDic);
    wrapper->xmlRequestWithMethod(2, "/crowded.xml", {}, WrapperSendDic);
    ASSERT_TRUE(served.answered(2));
    QStringList messages;
    for (const WrapperAnswer& answer : served.owner.answers) {
        EXPECT_EQ(answer.kind, WrapperAnswer::Kind::Failure);
        EXPECT_EQ(answer.sendDic, WrapperSendDic);
        messages << answer.message;
    }
    // The two transfers may finish in either order, so the messages are compared sorted; which
    // message belongs to which reply is not pinned down.
    messages.sort();
    EXPECT_EQ(messages, (QStringList{JYXMLParser::ParseErrorMessage, JYHTTPRequestManage::ReplyTooLargeMessage}));

    served.owner.answers.clear();
    wrapper->xmlRequestWithMethod(2, "/utf8.xml", {}, WrapperSendDic);
    ASSERT_TRUE(served.answered());
    EXPECT_EQ(served.owner.answers.front().source.toMap(), StockDictionary);
}

TEST(JYHTTPRequestManage, JsonIsTakenWhenServedAsJsonOrText)
{
    WrapperServices served;
    const auto wrapper = served.wrapper();
    // The type is matched without regard to case or parameters, so Text/HTML; charset=GBK passes.
    // Image, binary and missing types are refused with JsonRefusedMessage even though the body is
    // valid JSON.
    const std::pair<QByteArray, bool> cases[] = {
        {"application/json", true},
        {"text/html", true},
        {"text/plain", true},
        {"Text/HTML; charset=GBK", true},
        {"text/javascript", true},
        {"image/png", false},
        {"application/octet-stream", false},
        {"", false},
    };
    for (const auto& [contentType, taken] : cases) {
        served.owner.answers.clear();
        // The same path is routed again each pass, so the body stays fixed and only its
        // Content-Type changes.
        served.server.route("/list.json", FakeHttpResponse{200, R"({"brokers":[{"id":7,"name":"a"}],"ok":true})", contentType});
        wrapper->jsonRequestWithMethod(2, "/list.json", {}, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << contentType.constData();
        const WrapperAnswer& answer = served.owner.answers.front();
        EXPECT_EQ(answer.sendDic, WrapperSendDic);
        if (!taken) {
            EXPECT_EQ(answer.kind, WrapperAnswer::Kind::Failure) << contentType.constData();
            EXPECT_EQ(answer.message, JYHTTPRequestManage::JsonRefusedMessage) << contentType.constData();
            continue;
        }
        ASSERT_EQ(answer.kind, WrapperAnswer::Kind::Success) << contentType.constData() << " " << answer.message.toStdString();
        const QVariantMap json = answer.source.toMap();
        EXPECT_EQ(json.value("ok"), QVariant(true));
        EXPECT_EQ(json.value("brokers").toList().value(0).toMap().value("name"), QVariant("a"));
    }
}

TEST(JYHTTPRequestManage, UnparsableJsonAndHttpErrorsAreFailuresWithTheirText)
{
    WrapperServices served;
    const auto wrapper = served.wrapper();
    served.server.route("/bad.json", FakeHttpResponse{200, R"({"brokers":[)", "text/html"});
    served.server.route("/empty.json", FakeHttpResponse{200, "", "application/json"});
    // Truncated and empty JSON get the same refusal message as a wrong content type; a 500 status
    // is a transfer failure.
    const std::pair<const char*, QString> cases[] = {
        {"/bad.json", JYHTTPRequestManage::JsonRefusedMessage},
        {"/empty.json", JYHTTPRequestManage::JsonRefusedMessage},
        {"/error", JYHTTPRequestManage::TransferFailedMessage},
    };
    for (const auto& [path, message] : cases) {
        served.owner.answers.clear();
        // A send dictionary unique to each path shows that the answer carries this request's own
        // dictionary.
        const QVariantMap sendDic{{"path", QString::fromLatin1(path)}};
        wrapper->jsonRequestWithMethod(2, QString::fromLatin1(path), {}, sendDic);
        ASSERT_TRUE(served.answered()) << path;
        const WrapperAnswer& answer = served.owner.answers.front();
        EXPECT_EQ(answer.kind, WrapperAnswer::Kind::Failure) << path;
        EXPECT_EQ(answer.message, message) << path;
        EXPECT_EQ(answer.sendDic, sendDic) << path;
    }
}

TEST(JYHTTPRequestManage, AStalledTransferFailsAfterTheTimeout)
{
    WrapperServices served;
    served.server.setMode(FakeHttpServer::Mode::Stall);
    const auto wrapper = served.wrapper();

    wrapper->jsonRequestWithMethod(2, "/list.json", {}, WrapperSendDic);
    // Waiting until the server holds the request makes sure the transfer is under way before the
    // fake clock moves. Advancing by the default timeout then fails it without real waiting.
    ASSERT_TRUE(waitFor([&] { return served.server.requestCount() == 1; }));
    served.timers.advance(NetworkHttpClient::DefaultTransferTimeout);

    ASSERT_TRUE(served.answered());
    EXPECT_EQ(served.owner.answers.front().message, JYHTTPRequestManage::TransferFailedMessage);
    EXPECT_EQ(served.owner.answers.front().sendDic, WrapperSendDic);
}

TEST(JYHTTPRequestManage, MethodOneSendsAPostAndEveryOtherCodeAGetWithTheParametersInTheQuery)
{
    WrapperServices served;
    // The base ends in /svc and the path has no leading slash, yet the request goes to
    // /svc/quote.xml. The path is appended beneath the base rather than replacing its last
    // segment.
    const auto wrapper = served.wrapper(served.server.baseAddress() + "/svc");
    const QVariantMap parameters{{"code", "600000"}, {"sign", "a+b/c=&d"}, {"name", StockName}};
    // Method code 1 posts the parameters as a form body; 2, 0 and 3 each send a GET with them in
    // the query.
    for (const int method : {1, 2, 0, 3}) {
        served.owner.answers.clear();
        wrapper->xmlRequestWithMethod(method, "quote.xml", parameters, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << method;
        const FakeHttpRequest request = served.server.requests().back();
        EXPECT_EQ(request.path, QStringLiteral("/svc/quote.xml")) << "paths lie beneath the base address";
        const WrapperAnswer& answer = served.owner.answers.front();
        EXPECT_EQ(answer.source.toMap().value("stock").toList().value(0).toMap().value("code"), QVariant("600000"))
            << method;
        if (method == 1) {
            EXPECT_EQ(request.method, QByteArray("POST"));
            EXPECT_TRUE(request.query.isEmpty());
            EXPECT_FALSE(answer.request.hasQuery());
        } else {
            EXPECT_EQ(request.method, QByteArray("GET")) << method;
            EXPECT_TRUE(request.body.isEmpty()) << method;
            EXPECT_EQ(answer.request.query(QUrl::FullyEncoded), request.query) << "the answer names the URL sent";
        }
        const QString sent = method == 1 ? QString::fromLatin1(request.body) : request.query;
        const QUrlQuery items(sent);
        EXPECT_EQ(items.queryItemValue("code", QUrl::FullyDecoded), QStringLiteral("600000")) << method;
        EXPECT_EQ(items.queryItemValue("sign", QUrl::FullyDecoded), QStringLiteral("a+b/c=&d")) << method;
        EXPECT_EQ(items.queryItemValue("name", QUrl::FullyDecoded), StockName) << method;
        // The sign value a+b/c=&d must decode exactly, so its plus goes out as %2B and its & and =
        // are escaped too. The Chinese name must also round-trip.
        EXPECT_TRUE(sent.contains("a%2Bb")) << "a plus sign is never read as a space";
    }
}

TEST(JYHTTPRequestManage, EachAnswerCarriesItsOwnRequestsUrlAndSendDictionary)
{
    WrapperServices served;
    const auto wrapper = served.wrapper();
    const QStringList codes{"600000", "000001", "300750"};
    // Three requests are in flight on one wrapper at once. The code in each send dictionary ties
    // an answer to its request, whatever order they finish in.
    for (const QString& code : codes)
        wrapper->xmlRequestWithMethod(2, "/quote.xml", {{"code", code}}, {{"code", code}});
    ASSERT_TRUE(served.answered(codes.size()));

    QStringList answered;
    for (const WrapperAnswer& answer : served.owner.answers) {
        ASSERT_EQ(answer.kind, WrapperAnswer::Kind::Success);
        const QString code = answer.sendDic.value("code").toString();
        answered << code;
        EXPECT_EQ(QUrlQuery(answer.request).queryItemValue("code"), code);
        EXPECT_EQ(answer.source.toMap().value("stock").toList().value(0).toMap().value("code").toString(), code);
    }
    answered.sort();
    QStringList expected = codes;
    expected.sort();
    EXPECT_EQ(answered, expected);
}

TEST(JYHTTPRequestManage, ImageBytesComeBackForTheAbsoluteAddress)
{
    WrapperServices served;
    // The base with /svc plays no part: an image address is used as given.
    const auto wrapper = served.wrapper(served.server.baseAddress() + "/svc");
    const QString address = served.server.baseAddress() + "/logo.png";

    wrapper->imageRequestWithURLStr(address, WrapperSendDic);
    // Image answers do not trigger onAnswer, so the wait is on the client's finished count.
    ASSERT_TRUE(waitFor([&] { return served.client.finished() == 1; }));

    ASSERT_EQ(served.owner.answers.size(), 1u);
    EXPECT_EQ(served.owner.answers.front().kind, WrapperAnswer::Kind::Image);
    EXPECT_EQ(served.owner.answers.front().source.toByteArray(), QByteArray("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(served.owner.answers.front().request, QUrl(address));
    EXPECT_EQ(served.owner.answers.front().sendDic, WrapperSendDic);

    // The plain base delegate, whose handlers have default bodies since it is instantiated. The
    // transfer still finishes, with nothing recording the answer.
    JYHTTPRequestManageDelegate silent;
    JYHTTPRequestManage quiet(&silent, served.server.baseAddress(), {&served.client, &WrapperServices::endpoints(), nullptr});
    quiet.imageRequestWithURLStr(address, WrapperSendDic);
    EXPECT_TRUE(waitFor([&] { return served.client.finished() == 2; })) << "an owner that does not answer drops it";
}

TEST(JYHTTPRequestManage, AWrapperOrOwnerGoneBeforeTheAnswerHearsNothing)
{
    WrapperServices served;
    // Stall mode holds the request unanswered, so the wrapper can be destroyed while its transfer
    // is open.
    served.server.setMode(FakeHttpServer::Mode::Stall);
    auto wrapper = served.wrapper();
    wrapper->xmlRequestWithMethod(2, "/utf8.xml", {}, WrapperSendDic);
    ASSERT_TRUE(waitFor([&] { return served.server.requestCount() == 1; }));

    wrapper.reset();
    // Twice the timeout plus pending events gives any leftover timeout or reply its chance to
    // reach the owner. None does, and the client counts no finished transfer.
    served.timers.advance(NetworkHttpClient::DefaultTransferTimeout * 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(served.owner.answers.empty());
    EXPECT_EQ(served.client.finished(), 0);

    served.server.setMode(FakeHttpServer::Mode::Answer);
    // Here the owner goes instead: it is freed right after the request, while the wrapper lives on
    // and the transfer runs to completion.
    auto owner = std::make_unique<WrapperOwner>();
    JYHTTPRequestManage orphan(owner.get(), served.server.baseAddress(), {&served.client, &WrapperServices::endpoints(), nullptr});
    orphan.xmlRequestWithMethod(2, "/utf8.xml", {}, WrapperSendDic);
    owner.reset();
    ASSERT_TRUE(waitFor([&] { return served.client.finished() == 1; }));
}

TEST(JYHTTPRequestManage, AnOwnerMayDestroyItsWrapperWhileItHears)
{
    WrapperServices served;
    auto wrapper = served.wrapper();
    // The callback destroys the wrapper that is calling it, for a success, a parse failure and a
    // transfer failure. The wrapper must therefore touch none of its own state after handing over
    // an answer.
    served.owner.onAnswer = [&] { wrapper.reset(); };
    for (const char* path : {"/utf8.xml", "/broken.xml", "/error"}) {
        served.owner.answers.clear();
        wrapper = served.wrapper();
        wrapper->xmlRequestWithMethod(2, QString::fromLatin1(path), {}, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << path;
        EXPECT_EQ(served.owner.answers.front().sendDic, WrapperSendDic) << path;
        EXPECT_EQ(served.owner.answers.front().request.path(), QString::fromLatin1(path));
        EXPECT_FALSE(wrapper);
    }
}

namespace {

// Endpoints whose broker service is the given address, and a trade configuration of its own.
struct DebugSetting
{
    // Writes a property list naming the broker service host into the temporary directory and loads
    // the endpoints from it.
    explicit DebugSetting(const QString& brokerServiceHost)
    {
        const QString path = dir.filePath("endpoints.plist");
        EXPECT_TRUE(PropertyList::write(QVariantMap{{"BrokerServiceHost", brokerServiceHost}}, path));
        endpoints = Endpoints::load(path);
    }

    void setDebugUrl(const QString& text) const
    {
        // The debug address goes into the broker's qovan.ini, under [debug] as wt_debug_ac_url;
        // the tests write it Base64-encoded.
        ASSERT_TRUE(home.writeBrokerFile("qovan.ini", "[debug]\nwt_debug_ac_url=" + text.toUtf8() + "\n"));
    }

    QTemporaryDir dir;
    Endpoints endpoints = Endpoints::load(QString());
    // home is declared before config, so the engine home exists before the configuration is built
    // from the public module.
    TradeEngineHome home{QStringLiteral("HttpDebugUrl")};
    configmanager config{{nullptr, nullptr, nullptr, TradeEngineHome::publicModule()}};
};

} // namespace

TEST(JYHTTPRequestManage, TheDebugUrlRedirectsOnlyTheBrokerServiceAddress)
{
    WrapperServices debug;
    FakeHttpServer broker;
    FakeHttpServer other;
    ASSERT_TRUE(broker.listen());
    ASSERT_TRUE(other.listen());
    other.route("/gb2312.xml", FakeHttpResponse{200, "<ret/>", "text/xml"});
    DebugSetting setting(broker.baseAddress());
    // The Base64-encoded debug URL points at the debug server, while the endpoints name the broker
    // server as the broker service host.
    setting.setDebugUrl(tools::Base64Encode(debug.server.baseAddress()));
    const JYHTTPRequestManage::Collaborators collaborators{&debug.client, &setting.endpoints, &setting.config};

    JYHTTPRequestManage onBroker(&debug.owner, setting.endpoints.brokerServiceHost(), collaborators);
    JYHTTPRequestManage onOther(&debug.owner, other.baseAddress(), collaborators);
    onBroker.xmlRequestWithMethod(2, "/gb2312.xml", {{"code", "1"}}, WrapperSendDic);
    onOther.xmlRequestWithMethod(2, "/gb2312.xml", {{"code", "2"}}, WrapperSendDic);
    ASSERT_TRUE(debug.answered(2));

    // Only the request to the broker service host was redirected: the debug server saw code 1, the
    // broker none, and the other host still got code 2 directly.
    ASSERT_EQ(debug.server.requestCount(), 1);
    EXPECT_EQ(debug.server.requests().front().queryValue("code"), QStringLiteral("1"));
    EXPECT_EQ(broker.requestCount(), 0);
    ASSERT_EQ(other.requestCount(), 1);
    EXPECT_EQ(other.requests().front().queryValue("code"), QStringLiteral("2"));
}

TEST(JYHTTPRequestManage, ADebugTextThatIsNotAnHttpAddressIsIgnored)
{
    WrapperServices served;
    FakeHttpServer debug;
    ASSERT_TRUE(debug.listen());
    DebugSetting setting(served.server.baseAddress());
    const QString debugAddress = debug.baseAddress();
    const QString cases[] = {
        tools::Base64Encode("file:///x"),
        tools::Base64Encode("xhttp://y"),
        tools::Base64Encode("ftp://127.0.0.1/"),
        // Holds "http://" but is no http address.
        tools::Base64Encode("see " + debugAddress),
        tools::Base64Encode("javascript:'" + debugAddress + "'"),
        tools::Base64Encode("http://"),
        debugAddress,  // not Base64
        QString(),
    };
    for (const QString& text : cases) {
        served.owner.answers.clear();
        setting.setDebugUrl(text);
        JYHTTPRequestManage wrapper(&served.owner, setting.endpoints.brokerServiceHost(),
                                    {&served.client, &setting.endpoints, &setting.config});
        wrapper.xmlRequestWithMethod(2, "/utf8.xml", {}, WrapperSendDic);
        ASSERT_TRUE(served.answered()) << text.toStdString();
        EXPECT_EQ(served.owner.answers.front().kind, WrapperAnswer::Kind::Success) << text.toStdString();
    }
    // Across every case the debug server received no request.
    EXPECT_EQ(debug.requestCount(), 0);
}
