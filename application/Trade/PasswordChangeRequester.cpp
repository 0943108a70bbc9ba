/*
 * Turns the password-change form into checks and one request through the active account, and reads
 * the broker's answer back. A fixed table of three kinds ties each kind bit to its name, request
 * type, broker code, success message and whether the account must log in again. Both the bit
 * lookup and the reply-type lookup walk that table in the order trade, fund, communication. The
 * account is reached only through reachAccount, which copies the fund account and stored passwords
 * under the user-info lock and, given a fill, builds and sends a request addressed to the dispatch
 * under a fresh instance id.
 */
#include "Trade/PasswordChangeRequester.h"

#include "Public/CustomInfo.h"
#include "Trade/CResponceHandle.h"
#include "Trade/GUI_Layer/WindowController/ModifyPwd/IsSimplePassword.h"
#include "Trade/TradeFieldKey.h"
#include "Trade/TradeReplyText.h"
#include "Trade/TradeReqType.h"
#include "Trade/TradeRequest.h"
#include "Trade/UserInfoModel.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"

#include "trade_client/CTradeReplyData.h"
#include "Platform/InjectedOrShared.h"

namespace Key = TradeFieldKey;

namespace {

// One row of the kind table: rows are matched by bit when sending and by the reply type derived
// from reqType when reading an answer.
struct PasswordKind
{
    quint64 bit;
    QStringView name;
    int reqType;
    // The broker's number for the kind ("mmlx").
    int code;
    QStringView changedMessage;
    bool needsNewLogin;
};

// The order of these rows is the order currentKindIn falls back through; each code is sent as it
// stands in the password kind field.
constexpr PasswordKind Kinds[] = {
    {PasswordChangeRequester::TradePassword, u"交易密码", TradeReqType::TradePasswordChange, 0x405,
     u"修改交易密码成功，请重新登录", true},
    {PasswordChangeRequester::FundPassword, u"资金密码", TradeReqType::FundPasswordChange, 0x462, u"修改资金密码成功！",
     false},
    {PasswordChangeRequester::CommPassword, u"通讯密码", TradeReqType::CommPasswordChange, 0x406,
     u"修改通讯密码成功，请重新登录", true},
};

// A set of several bits, such as 3, matches no row and answers null, so kindName gives "" and
// sendChange sends nothing.
const PasswordKind* kindOf(quint64 bit)
{
    for (const PasswordKind& kind : Kinds) {
        if (kind.bit == bit)
            return &kind;
    }
    return nullptr;
}

// Reply types of requests not in the table answer null, which readReply takes as a success with a
// general message.
const PasswordKind* kindOfReply(unsigned short replyType)
{
    for (const PasswordKind& kind : Kinds) {
        if (TradeReqType::replyTypeOf(kind.reqType) == replyType)
            return &kind;
    }
    return nullptr;
}

} // namespace

PasswordChangeRequester::PasswordChangeRequester(TradeResponceDispatch& replyTo, std::function<qint64()> instanceId,
                                                 const UserManager* users, const CustomInfo* customInfo)
    : m_replyTo(replyTo)
    , m_instanceId(std::move(instanceId))
    , m_users(users)
    , m_customInfo(customInfo)
{
}

QString PasswordChangeRequester::kindName(quint64 kind)
{
    const PasswordKind* known = kindOf(kind);
    return known ? known->name.toString() : QString();
}

quint64 PasswordChangeRequester::offeredKinds(quint64 types)
{
    // Unknown bits are kept while any known one is present: 9 stays 9, while 8 has no known bit (8
    // & 7 is 0) and becomes 3.
    return (types & KnownKinds) ? types : DefaultTypes;
}

quint64 PasswordChangeRequester::currentKindIn(quint64 types, quint64 current)
{
    // With types 6 (fund and communication) and current 1: 6 & 1 is 0, the trade row fails, and
    // the fund row gives 2.
    if (types & current)
        return current;
    for (const PasswordKind& kind : Kinds) {
        if (types & kind.bit)
            return kind.bit;
    }
    return current;
}

PasswordChangeRequester::Outcome PasswordChangeRequester::readReply(const CTradeReplyData& reply)
{
    // An error reply fails with the broker's message and never asks for a new login.
    if (CResponceHandle::hasError(reply)) {
        CResponceHandle::traceFailedReply(reply);
        return {replyText(reply, Key::ReplyErrorMessage), false, false};
    }
    const PasswordKind* kind = kindOfReply(reply.GetReplyType());
    if (!kind)
        return {QStringLiteral("修改密码成功，请牢记新密码"), true, false};
    return {kind->changedMessage.toString(), true, kind->needsNewLogin};
}

quint64 PasswordChangeRequester::customisedKinds() const
{
    const CustomInfo& custom = injectedOrShared(m_customInfo, &CustomInfo::sharedInstance);
    // Only a customised build reads MODPWDTYPE, with DefaultTypes as its default; the value then
    // passes through offeredKinds, so a value of 0 still offers trade and fund.
    const qint64 types = custom.isQSCustomizedVersion()
                             ? custom.getIntegerValueOfKey(QStringLiteral("MODPWDTYPE"), DefaultTypes)
                             : DefaultTypes;
    return offeredKinds(static_cast<quint64>(types));
}

std::optional<QString> PasswordChangeRequester::formError(quint64 kind, const QString& oldPwd, const QString& newPwd,
                                                          const QString& confirmation) const
{
    // The checks run in a fixed order and the first failure wins, so an empty old password is
    // reported before any comparison.
    if (oldPwd.isEmpty())
        return QStringLiteral("请输入") + kindName(kind);
    // An account that stored no password (or none of the kind) has nothing to compare with.
    if (const std::optional<AccountFacts> facts = reachAccount()) {
        // No stored copy is read for the fund password, so its old password is never compared.
        const QString stored = kind == TradePassword ? facts->tradePassword
                               : kind == CommPassword ? facts->commPassword
                                                      : QString();
        if (!stored.isEmpty() && stored != oldPwd)
            return QStringLiteral("密码输入错误，请重新输入");
    }
    if (newPwd.isEmpty())
        return QStringLiteral("密码不能为空，请输入新密码");
    // Length counts UTF-16 units: a five-character password such as "12345" fails.
    if (newPwd.size() < MinimumPasswordLength)
        return QStringLiteral("密码长度不能小于6位，请重新输入");
    if (newPwd == oldPwd)
        return QStringLiteral("新密码不得与原密码相同，请重新输入");
    if (confirmation.isEmpty())
        return QStringLiteral("请确认新密码");
    if (confirmation != newPwd)
        return QStringLiteral("两次密码输入不一致，请重新输入");
    return std::nullopt;
}

bool PasswordChangeRequester::needsSimpleWarning(const QString& newPwd) const
{
    const CustomInfo& custom = injectedOrShared(m_customInfo, &CustomInfo::sharedInstance);
    return custom.getBooleanValueOfKey(QStringLiteral("SimplePasswordCheck"), true) && IsSimplePassword(newPwd);
}

// Which holder account a password change concerns is not the client's to say: the market and
// holder keys go empty.
void PasswordChangeRequester::sendChange(quint64 kind, const QString& oldPwd, const QString& newPwd)
{
    const PasswordKind* changed = kindOf(kind);
    if (!changed || newPwd.isEmpty())
        return;
    // The fill runs after reachAccount has copied the account's facts and before it sends; without
    // an active account nothing is sent.
    reachAccount([&](TradeRequest& request, const AccountFacts& facts) {
        request.setRequestParamInteger(Key::ReqType, changed->reqType);
        request.setRequestParamStr(Key::OldPassword, oldPwd);
        request.setRequestParamStr(Key::NewPassword, newPwd);
        request.setRequestParamStr(Key::MarketCode, "");
        request.setRequestParamStr(Key::MarketId, "");
        request.setRequestParamStr(Key::LocalSetCode, "");
        request.setRequestParamStr(Key::HolderAccount, "");
        request.setRequestParamStr(Key::FundAccount, facts.fundAccount);
        request.setRequestParamInteger(Key::PasswordKind, changed->code);
        request.setRequestParamInteger(Key::AccountKind, 0);
        // The fund password's change carries both in the head's places too.
        if (kind == FundPassword) {
            request.setRequestParamStr(Key::BankTransferPassword, oldPwd);
            request.setRequestParamStr(Key::NewPasswordHead, newPwd);
        }
    });
}

std::optional<PasswordChangeRequester::AccountFacts> PasswordChangeRequester::reachAccount(const Fill& fill) const
{
    const UserManager& users = injectedOrShared(m_users, &UserManager::shareInstance);
    const std::shared_ptr<UserModel> account = users.getActiveUser();
    if (!account)
        return std::nullopt;
    AccountFacts facts;
    {
        // The user-info lock is held only while the three values are copied, and it is released
        // before the request is sent.
        const auto details = account->lockUserInfo();
        const UserInfoModel& info = account->getUserInfo();
        facts = {info.strZjzh(), info.strJymm(), info.strTxmm()};
    }
    // Without a fill the call only reads the facts, as formError does.
    if (fill) {
        TradeRequest request(&users);
        // Each request takes its own id from m_instanceId when it is built.
        request.setNsInsid(m_instanceId());
        request.setDelegate(&m_replyTo);
        fill(request, facts);
        account->sendRequest(&request);
    }
    return facts;
}
