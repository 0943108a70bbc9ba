#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CTradeReplyData;
class TradeResponceDispatch;
class UserManager;
class UserModel;

// The requests and the flow of the broker's risk assessment, without a widget. Every request is
// a command (0x900) named by "cmd"; the risk check's commands carry the data id "RISK_AUTO", the
// assessment page's commands "FromJS", the page itself "ajax_html". A reply's answer lines are
// read into values, and the values into the step of the flow they call for: the page's command
// finished, the page arrived, the risk status for the interaction handler (then the result is
// asked for), the mark for the interaction handler, or the result with its level.
//
// Requests go out only while the bound account is the active one, and replies that come while
// another account is active are not this requester's. Any thread may bind and read; the requests
// are built on the requester's thread.
class RiskAssessmentRequester
{
public:
    using Fields = QList<QPair<QString, QString>>;

    // Command names and data ids of the flow.
    static constexpr const char* AjaxHtml = "ajax_html";
    static constexpr const char* RiskGetStatus = "risk_get_status";
    static constexpr const char* RiskGetResult = "risk_get_result";
    static constexpr const char* RiskMark = "risk_mark";
    static constexpr const char* RiskAssess = "risk_assess";
    static constexpr const char* RiskAuto = "RISK_AUTO";
    static constexpr const char* FromJS = "FromJS";
    // The page the "ajax_html" command fetches.
    static constexpr const char* PageParam = "html/fxpc/risk_appraisal.html";

    // What a reply holds.
    struct Reply
    {
        enum class Kind {
            // No answer for the window: no reply data, another account active, another type,
            // or no answer lines.
            Ignored,
            // The broker refused: message is its text.
            Refused,
            Values,
        };
        Kind kind = Kind::Ignored;
        QString message;
        QVariantMap values;
        // The decoded page of an "ajax_html" answer that is not the page's own command.
        std::optional<QByteArray> page;
    };

    // The step of the flow a reply's values call for.
    struct Step
    {
        enum class Kind { Nothing, PageCommandFinished, PageArrived, Risk };
        Kind kind = Kind::Nothing;
        // Risk: the values go to the interaction handler, with this alert window size.
        bool interact = false;
        quint64 alertWndSize = 0;
        // The values' level name is posted.
        bool postsLevel = false;
        // Risk: the result is asked for next.
        bool asksResult = false;
    };

    // The replies go to replyTo under the instance id it gives when a request is built; null
    // users: the shared list.
    RiskAssessmentRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                            const UserManager* users = nullptr);

    void setUser(const std::shared_ptr<UserModel>& account);
    std::shared_ptr<UserModel> user() const;
    // Whether the bound account is the active one: the replies count and requests go out.
    bool isBoundAccountActive() const;

    // Any thread; the Refused and Values kinds only while the bound account is active.
    Reply readReply(const CTradeReplyData& reply) const;
    static Step stepOf(const QVariantMap& values);
    // A page command's answer: whether it succeeded ("retcode" 1), and the text shown when not.
    static bool pageCommandSucceeded(const QVariantMap& values);
    static QString pageCommandFailure(const QVariantMap& values);
    // The values' risk level name, none when empty.
    static std::optional<QString> levelOf(const QVariantMap& values);

    void requestRiskStatus();
    void requestRiskResult();
    void requestPage();
    // The page's command: its one optional further field, then the data id "FromJS". An empty
    // command sends nothing.
    void sendPageCommand(const QString& command, const QString& fieldKey, const QString& fieldValue);
    // A request the interaction handler builds: its "req_type" and fields as given; nothing
    // without a type.
    void sendFields(const QVariantMap& request);

private:
    void sendRiskCommand(const char* command);
    std::shared_ptr<UserModel> activeBoundAccount() const;
    // The one place that sends: a request of the type on the bound account while it is active.
    void send(qint64 reqType, const Fields& fields);

    TradeResponceDispatch& m_replyTo;
    std::function<qint64()> m_instanceId;
    const UserManager* m_users;
    mutable std::mutex m_userMutex;
    std::weak_ptr<UserModel> m_user;
};
