#pragma once

#include "Trade/GUI_Layer/Base/QVBaseObject.h"
#include "Trade/UserInfoModel.h"

// Stand-in until the trade accounts land: an account's details and whether it is the active one.
class UserModel : public QVBaseObject
{
public:
    UserInfoModel& getUserInfo() { return m_userInfo; }
    const UserInfoModel& getUserInfo() const { return m_userInfo; }

    bool bActiveUser() const { return m_bActiveUser; }
    void setBActiveUser(bool active) { m_bActiveUser = active; }

private:
    UserInfoModel m_userInfo;
    bool m_bActiveUser = false;
};
