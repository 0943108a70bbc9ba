/*
 * Plays the passport service at "/verify" of a FakeHttpServer: every request is decoded from its
 * percent-encoded GB18030 query and recorded, auto_register gets a fixed tourist, and any other
 * reqtype takes the next queued answer or else the default. verifyReply turns an answer into
 * GBK-labelled XML whose passport names the requested account unless a fixed one is set.
 */
#include "FakePassportServer.h"

#include "FakeHttpServer.h"

#include "Platform/Gb18030Codec.h"

namespace {
const QByteArray GbkContentType = "text/xml; charset=GBK";
const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>");

QString attribute(const char* name, const QString& value)
{
    // Values pass through toHtmlEscaped, so a quote in a message or passport becomes &quot; inside
    // the attribute.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}
}

FakePassportServer::FakePassportServer(FakeHttpServer& http)
{
    http.route(QStringLiteral("/verify"), [this](const FakeHttpRequest& request) {
        const FakePassportRequest decoded = decode(request.query);
        m_requests.append(decoded);
        // Tourist registrations never consume a queued answer, and no variant, not even
        // ServerError, changes their reply.
        if (decoded.reqtype == QLatin1String("auto_register")) {
            const QString item = QStringLiteral("<item") + attribute("userid", QLatin1String(TouristUserId))
                + attribute("account", QLatin1String(TouristAccount))
                + attribute("passwd", QLatin1String(TouristPassword)) + QStringLiteral("/>");
            return FakeHttpResponse{200, gbk(Declaration + QStringLiteral("<ret msg=\"\">") + item + QStringLiteral("</ret>")),
                                    GbkContentType};
        }
        Answer answer = m_default;
        // The queue is drawn by every non-registration request, whatever its reqtype, before
        // falling back to m_default.
        if (!m_queued.empty()) {
            answer = m_queued.front();
            m_queued.pop_front();
        }
        if (answer.variant == Variant::ServerError)
            return FakeHttpResponse{500, {}};
        return FakeHttpResponse{200, verifyReply(decoded, answer), GbkContentType};
    });
}

void FakePassportServer::setVariant(Variant variant, const QString& message)
{
    m_default = {variant, message};
}

void FakePassportServer::queueVariant(Variant variant, const QString& message)
{
    m_queued.push_back({variant, message});
}

QList<FakePassportRequest> FakePassportServer::requestsOf(const QString& reqtype) const
{
    QList<FakePassportRequest> found;
    for (const FakePassportRequest& request : m_requests) {
        if (request.reqtype == reqtype)
            found.append(request);
    }
    return found;
}

QString FakePassportServer::passportFor(const QString& account)
{
    return QStringLiteral("userid=7|account=%1|M_qs=90|signlength=2|").arg(account);
}

QByteArray FakePassportServer::gbk(const QString& text)
{
    return Gb18030Codec::encode(text);
}

QByteArray FakePassportServer::verifyReply(const FakePassportRequest& request, const Answer& answer) const
{
    if (answer.variant == Variant::Message)
        return gbk(Declaration + QStringLiteral("<ret") + attribute("msg", answer.message) + QStringLiteral("/>"));
    // For account "u" the passport is "userid=7|account=u|M_qs=90|signlength=2|"; a request
    // without an account leaves the name empty there.
    const QString passport = m_passport.value_or(passportFor(request.values.value(QStringLiteral("account"))));
    QString item = QStringLiteral("<item") + attribute("passport", passport);
    if (answer.variant != Variant::NoSignature)
        item += attribute("signature", QLatin1String(Signature));
    // NoDeclaration only drops the XML declaration; the item still carries its signature.
    const QString declaration = answer.variant == Variant::NoDeclaration ? QString() : Declaration;
    return gbk(declaration + QStringLiteral("<ret msg=\"\">") + item + QStringLiteral("/></ret>"));
}

// Items split at "&" and at their first "="; each side percent-decoded to GB18030 bytes.
FakePassportRequest FakePassportServer::decode(const QString& query)
{
    FakePassportRequest request;
    request.query = query;
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // An item without "=" becomes a key with an empty value, so
        // "reqtype=verify&account=u&flag" gives flag = "". Repeated keys keep the last value, as
        // QMap::insert replaces.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString key = item.left(equals < 0 ? item.size() : equals);
        const QString raw = equals < 0 ? QString() : item.mid(equals + 1);
        request.values.insert(Gb18030Codec::decode(QByteArray::fromPercentEncoding(key.toLatin1())),
                              Gb18030Codec::decode(QByteArray::fromPercentEncoding(raw.toLatin1())));
    }
    request.reqtype = request.values.value(QStringLiteral("reqtype"));
    return request;
}
