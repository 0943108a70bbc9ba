#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <deque>
#include <optional>

class FakeHttpServer;

// One request the fake passport server took: every query item decoded from its percent-encoded
// GB18030 bytes, and the query as sent.
struct FakePassportRequest
{
    QString reqtype;
    QMap<QString, QString> values;
    QString query;
};

// The passport service on a FakeHttpServer ("/verify"). "reqtype=verify" is answered with GBK
// XML such as
//   <?xml version="1.0" encoding="GBK"?><ret msg=""><item passport="userid=7|account=u|M_qs=90|
//   signlength=2|" signature="BA"/></ret>
// where the passport names the asked account (or the text set by setPassport); variants on
// demand: a non-empty "msg", no signature, no declaration, HTTP 500. The default variant serves
// every request; queued variants serve the next verify requests first, one each.
// "reqtype=auto_register" is answered with a new tourist's "userid", "account" and "passwd".
class FakePassportServer
{
public:
    enum class Variant { Passport, Message, NoSignature, NoDeclaration, ServerError };

    static constexpr const char* Signature = "BA";
    static constexpr const char* TouristUserId = "9001";
    static constexpr const char* TouristAccount = "guest9001";
    static constexpr const char* TouristPassword = "g-pw";

    explicit FakePassportServer(FakeHttpServer& http);

    void setVariant(Variant variant, const QString& message = QString());
    void queueVariant(Variant variant, const QString& message = QString());
    // A fixed passport text for every account; nothing restores the per-account one.
    void setPassport(const std::optional<QString>& passport) { m_passport = passport; }

    const QList<FakePassportRequest>& requests() const { return m_requests; }
    QList<FakePassportRequest> requestsOf(const QString& reqtype) const;

    static QString passportFor(const QString& account);
    static QByteArray gbk(const QString& text);

private:
    struct Answer
    {
        Variant variant = Variant::Passport;
        QString message;
    };

    QByteArray verifyReply(const FakePassportRequest& request, const Answer& answer) const;
    static FakePassportRequest decode(const QString& query);

    Answer m_default;
    std::deque<Answer> m_queued;
    std::optional<QString> m_passport;
    QList<FakePassportRequest> m_requests;
};
