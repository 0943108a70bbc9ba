#include "Trade/UserModel.h"

#include "trade_client/CTradeResponse.h"

int UserModel::OnTradeRsponceNotify(CTradeResponse* response)
{
    if (response) {
        std::lock_guard lock(m_recordMutex);
        m_replies.push_back(response->GetTradeReplyPacket());
    }
    return 1;
}

void UserModel::handleDeptinfoStr(const QString& notice)
{
    std::lock_guard lock(m_recordMutex);
    m_notices.append(notice);
}

std::vector<pendrel::CTLRefPtr<CTradeReplyData>> UserModel::receivedReplies() const
{
    std::lock_guard lock(m_recordMutex);
    return m_replies;
}

QStringList UserModel::receivedNotices() const
{
    std::lock_guard lock(m_recordMutex);
    return m_notices;
}
