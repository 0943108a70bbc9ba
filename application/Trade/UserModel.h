#pragma once

#include "Trade/CacheDataObject.h"
#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/UserInfoModel.h"

#include "trade_client/CTradeReplyData.h"
#include "util/CTLRefPtr.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <vector>

// Stand-in until the trade accounts land: an account's details, its cache, whether it is the
// active one and a simulated one, and a record of the login-phase replies and branch notices the
// session hands it.
class UserModel : public QVBaseObject
{
public:
    UserInfoModel& getUserInfo() { return m_userInfo; }
    const UserInfoModel& getUserInfo() const { return m_userInfo; }
    CacheDataObject& getCacheDataObject() { return m_cache; }

    bool bActiveUser() const { return m_bActiveUser; }
    void setBActiveUser(bool active) { m_bActiveUser = active; }
    bool isMoniUser() const { return m_isMoniUser; }
    void setIsMoniUser(bool simulated) { m_isMoniUser = simulated; }

    // On a trade-library thread.
    int OnTradeRsponceNotify(CTradeResponse* response) override;
    void handleDeptinfoStr(const QString& notice);

    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> receivedReplies() const;
    QStringList receivedNotices() const;

private:
    UserInfoModel m_userInfo;
    CacheDataObject m_cache;
    std::atomic<bool> m_bActiveUser{false};
    std::atomic<bool> m_isMoniUser{false};
    mutable std::mutex m_recordMutex;
    std::vector<pendrel::CTLRefPtr<CTradeReplyData>> m_replies;
    QStringList m_notices;
};
