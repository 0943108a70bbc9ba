/*
 * Each overridden hook records what it saw through note and then passes the call on to UserModel.
 * note holds the mutex only while the recording lambda runs, so the base call runs unlocked and
 * may reach other hooks without deadlocking. The getters return copies taken under the same mutex.
 */
#include "RecordingUserModel.h"

#include "Trade/TradeRequest.h"
#include "Trade/commumodule.h"

#include "trade_client/CTradeResponse.h"

QString RecordingUserModel::SentRequest::value(const QString& key) const
{
    // Scans the fields in the order they were set; the first field with that name wins, and a
    // missing name gives a null QString.
    for (const auto& [name, text] : fields) {
        if (name == key)
            return text;
    }
    return QString();
}

bool RecordingUserModel::SentRequest::sentBy(const TradeResponceDispatch& requester) const
{
    // Both links are locked and compared, so an expired link on either side makes the result
    // false.
    const std::shared_ptr<TradeRequesterLink> link = this->requester.lock();
    return link && link == requester.requesterLink().lock();
}

RecordingUserModel::RecordingUserModel(const Collaborators& collaborators)
    : UserModel(collaborators)
{
}

int RecordingUserModel::OnTradeRsponceNotify(CTradeResponse* response)
{
    // Replies without a packet are not recorded, but they still go to the base.
    if (response && response->GetTradeReplyPacket() != nullptr)
        note([&] { m_received.push_back(response->GetTradeReplyPacket()->GetReplyType()); });
    return UserModel::OnTradeRsponceNotify(response);
}

void RecordingUserModel::sendRequest(TradeRequest* request)
{
    // Requests sent while the session is disconnected are not recorded, though the base still gets
    // them; the record is taken before the base call.
    if (request && !tradeCommuModel()->isDisconnected()) {
        SentRequest sent{request->fields(), request->nsInsid(), request->delegateLink(), request->bNeedPush()};
        note([&] { m_sent.push_back(std::move(sent)); });
    }
    UserModel::sendRequest(request);
}

void RecordingUserModel::showDisconnectConfirm()
{
    note([&] { ++m_questions; });
    UserModel::showDisconnectConfirm();
}

void RecordingUserModel::handleDeptinfoStr(const QString& notice)
{
    note([&] { m_notices.append(notice); });
    UserModel::handleDeptinfoStr(notice);
}

void RecordingUserModel::sendUserInfoToServer()
{
    note([&] { ++m_reports; });
    UserModel::sendUserInfoToServer();
}

void RecordingUserModel::_handleLastLoginInfo(const QString& extendData)
{
    note([&] { m_lastLoginInfos.append(extendData); });
    UserModel::_handleLastLoginInfo(extendData);
}

std::vector<unsigned short> RecordingUserModel::receivedReplyTypes() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

std::vector<RecordingUserModel::SentRequest> RecordingUserModel::sentRequests() const
{
    const std::lock_guard lock(m_mutex);
    return m_sent;
}

int RecordingUserModel::reconnectQuestions() const
{
    const std::lock_guard lock(m_mutex);
    return m_questions;
}

QStringList RecordingUserModel::notices() const
{
    const std::lock_guard lock(m_mutex);
    return m_notices;
}

int RecordingUserModel::loginReports() const
{
    const std::lock_guard lock(m_mutex);
    return m_reports;
}

QStringList RecordingUserModel::lastLoginInfos() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastLoginInfos;
}
