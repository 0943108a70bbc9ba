/*
 * Drives the risk-assessment exchange for one bound account. It sends Command requests carrying a
 * command and a data id, and reads the replies into values, an optional page, and a step that
 * tells the caller what comes next. Each send and each reply read first checks that the bound
 * account, held weakly under a mutex, is still the active one, so switching accounts drops both.
 * Page commands carry the FromJS data id, and stepOf and readReply use that tag to tell their
 * answers apart from the requester's own risk queries.
 */
#include "Trade/RiskAssessmentRequester.h"

#include "Trade/CResponceHandle.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskPageReader.h"
#include "Trade/QVInstanceIDMan.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Trade/tools.h"

#include "trade_client/CTradeReplyData.h"
#include "Platform/InjectedOrShared.h"

using namespace Qt::StringLiterals;
namespace Key = TradeFieldKey;

namespace {

const QString CmdKey = QString::fromLatin1(Key::Command);
const QString DataIdKey = QString::fromLatin1(Key::DataId);

QString valueOf(const QVariantMap& values, const QString& key)
{
    return values.value(key).toString();
}

bool is(const QString& text, const char* name)
{
    return text == QLatin1StringView(name);
}

} // namespace

RiskAssessmentRequester::RiskAssessmentRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                                                 const UserManager* users)
    : m_replyTo(replyTo)
    , m_instanceId(std::move(instanceId))
    , m_users(users)
{
}

void RiskAssessmentRequester::setUser(const std::shared_ptr<UserModel>& account)
{
    // Only a weak reference is kept, so the requester never keeps the account alive; user()
    // answers null once the account is gone.
    const std::lock_guard lock(m_userMutex);
    m_user = account;
}

std::shared_ptr<UserModel> RiskAssessmentRequester::user() const
{
    const std::lock_guard lock(m_userMutex);
    return m_user.lock();
}

bool RiskAssessmentRequester::isBoundAccountActive() const
{
    return activeBoundAccount() != nullptr;
}

std::shared_ptr<UserModel> RiskAssessmentRequester::activeBoundAccount() const
{
    const std::shared_ptr<UserModel> bound = user();
    const UserManager& users = injectedOrShared(m_users, &UserManager::shareInstance);
    // Answers null both when no account is bound and when another account is active.
    return bound && users.getActiveUser() == bound ? bound : nullptr;
}

RiskAssessmentRequester::Reply RiskAssessmentRequester::readReply(const CTradeReplyData& reply) const
{
    // A reply for an inactive or released account reads as an empty Reply, the same as a reply
    // with nothing to act on.
    if (!isBoundAccountActive())
        return {};
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        return {Reply::Kind::Refused, replyText(reply, Key::ReplyErrorMessage), {}, std::nullopt};
    }
    if (reply.GetReplyType() != TradeReqType::Command)
        return {};
    const QVariantMap values = RiskPageReader::replyValues(replyText(reply, Key::ReplyLineData));
    if (values.isEmpty())
        return {};
    std::optional<QByteArray> page;
    // Only an AjaxHtml answer that is not tagged FromJS has its data read as a page.
    if (!is(valueOf(values, DataIdKey), FromJS) && is(valueOf(values, CmdKey), AjaxHtml))
        page = RiskPageReader::pageOf(valueOf(values, u"data"_s));
    return {Reply::Kind::Values, QString(), values, std::move(page)};
}

RiskAssessmentRequester::Step RiskAssessmentRequester::stepOf(const QVariantMap& values)
{
    using Kind = Step::Kind;
    const QString command = valueOf(values, CmdKey);
    const QString dataId = valueOf(values, DataIdKey);
    // A FromJS tag wins over every command: such an answer is a finished page command, flagged
    // when the command was RiskGetResult or RiskAssess.
    if (is(dataId, FromJS))
        return {Kind::PageCommandFinished, false, 0, is(command, RiskGetResult) || is(command, RiskAssess), false};
    if (is(command, AjaxHtml))
        return {Kind::PageArrived, false, 0, false, false};
    // Any other answer counts only with the RiskAuto data id or the RiskMark command; the rest
    // give an empty Step.
    if (!is(dataId, RiskAuto) && !is(command, RiskMark))
        return {};
    Step risk{Kind::Risk, false, 0, false, false};
    if (is(command, RiskGetStatus)) {
        risk.interact = true;
        // asksResult is set only when the status came with the RiskAuto data id.
        risk.asksResult = is(dataId, RiskAuto);
    } else if (is(command, RiskMark)) {
        risk.interact = true;
        risk.alertWndSize = 1;
    } else if (is(command, RiskGetResult)) {
        risk.postsLevel = true;
    }
    return risk;
}

bool RiskAssessmentRequester::pageCommandSucceeded(const QVariantMap& values)
{
    // retcode is trimmed before it is read, so " 1 " succeeds; text that is not a number reads as
    // 0 and fails.
    return valueOf(values, u"retcode"_s).trimmed().toInt() == 1;
}

QString RiskAssessmentRequester::pageCommandFailure(const QVariantMap& values)
{
    const QString retmsg = valueOf(values, u"retmsg"_s);
    // An empty retmsg gives the fixed "操作失败"; the note that the page will close is appended in
    // both cases.
    return (tools::isNilOrEmpty(retmsg) ? u"操作失败"_s : retmsg) + u"\n网页即将关闭"_s;
}

std::optional<QString> RiskAssessmentRequester::levelOf(const QVariantMap& values)
{
    const QString level = valueOf(values, u"level_name"_s);
    return level.isEmpty() ? std::nullopt : std::optional(level);
}

void RiskAssessmentRequester::requestRiskStatus()
{
    sendRiskCommand(RiskGetStatus);
}

void RiskAssessmentRequester::requestRiskResult()
{
    sendRiskCommand(RiskGetResult);
}

void RiskAssessmentRequester::sendRiskCommand(const char* command)
{
    send(TradeReqType::Command, {{CmdKey, QString::fromLatin1(command)}, {DataIdKey, QString::fromLatin1(RiskAuto)}});
}

void RiskAssessmentRequester::requestPage()
{
    const QString ajax = QString::fromLatin1(AjaxHtml);
    send(TradeReqType::Command, {{CmdKey, ajax},
                                 {DataIdKey, ajax},
                                 {QString::fromLatin1(Key::CommandParam), QString::fromLatin1(PageParam)}});
}

void RiskAssessmentRequester::sendPageCommand(const QString& command, const QString& fieldKey,
                                              const QString& fieldValue)
{
    if (command.isEmpty())
        return;
    // The command goes first and the FromJS tag last, with the optional field between them; an
    // empty field key adds no field.
    Fields fields{{CmdKey, command}};
    if (!fieldKey.isEmpty())
        fields.append({fieldKey, fieldValue});
    fields.append({DataIdKey, QString::fromLatin1(FromJS)});
    send(TradeReqType::Command, fields);
}

void RiskAssessmentRequester::sendFields(const QVariantMap& request)
{
    QVariantMap fields = request;
    // ReqType is taken out of the map so it is not also sent as a text field; a missing or
    // non-numeric type reads as 0 and nothing is sent. The remaining fields go as text, in key
    // order.
    const qint64 reqType = fields.take(QString::fromLatin1(Key::ReqType)).toLongLong();
    if (reqType == 0)
        return;
    Fields sent;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        sent.append({it.key(), it.value().toString()});
    send(reqType, sent);
}

// The instance id is asked for only once the account is known to be active: the window builds
// itself to give one, and gives none when it cannot.
void RiskAssessmentRequester::send(qint64 reqType, const Fields& fields)
{
    const std::shared_ptr<UserModel> account = activeBoundAccount();
    if (!account)
        return;
    const qint64 instanceId = m_instanceId();
    // NoInstanceID means the caller could give no id, and the request is dropped.
    if (instanceId == QVInstanceIDMan::NoInstanceID)
        return;
    TradeRequest request(*account);
    request.setNsInsid(instanceId);
    request.setDelegate(&m_replyTo);
    request.setRequestParamInteger(Key::ReqType, reqType);
    for (const auto& [key, value] : fields)
        request.setRequestParamStr(tools::NSString2CString(key).constData(), value);
    account->sendRequest(&request);
}
