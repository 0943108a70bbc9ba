/*
 * Looks up the active account of the injected or shared user list on every call, so a change of
 * account between calls is picked up. Both methods hold the details lock only while fill or use
 * runs.
 */
#include "Trade/ActiveAccountSender.h"

#include "Trade/TradeRequest.h"
#include "Trade/UserManager.h"
#include "Trade/UserModel.h"
#include "Platform/InjectedOrShared.h"

ActiveAccountSender::ActiveAccountSender(TradeResponceDispatch& replyTo, qint64 instanceId, const UserManager* users)
    : m_replyTo(replyTo)
    , m_instanceId(instanceId)
    , m_users(users)
{
}

bool ActiveAccountSender::send(qint64 reqType, const Fill& fill) const
{
    const std::shared_ptr<UserModel> account = injectedOrShared(m_users, &UserManager::shareInstance).getActiveUser();
    if (!account)
        return false;
    TradeRequest request(m_users);
    request.setNsInsid(m_instanceId);
    request.setDelegate(&m_replyTo);
    request.setRequestParamInteger(TradeRequest::ReqTypeKey, reqType);
    {
        // The lock ends with this block, so the request is sent without holding it. A refusal
        // returns before anything is sent.
        const auto details = account->lockUserInfo();
        if (!fill(request, account->getUserInfo()))
            return false;
    }
    account->sendRequest(&request);
    return true;
}

bool ActiveAccountSender::read(const Read& use) const
{
    const std::shared_ptr<UserModel> account = injectedOrShared(m_users, &UserManager::shareInstance).getActiveUser();
    if (!account)
        return false;
    const auto details = account->lockUserInfo();
    use(account->getUserInfo());
    return true;
}
