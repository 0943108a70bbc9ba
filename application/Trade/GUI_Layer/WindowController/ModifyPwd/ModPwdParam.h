#pragma once

#include <QString>

// The pending password change: the typed old and new password and the request type.
class ModPwdParam
{
public:
    const QString& strOldPwd() const { return m_strOldPwd; }
    void setStrOldPwd(const QString& password) { m_strOldPwd = password; }
    const QString& strNewPwd() const { return m_strNewPwd; }
    void setStrNewPwd(const QString& password) { m_strNewPwd = password; }
    qint64 nReqType() const { return m_nReqType; }
    void setNReqType(qint64 reqType) { m_nReqType = reqType; }

    // Both passwords empty, the type 0.
    void resetData();

private:
    QString m_strOldPwd;
    QString m_strNewPwd;
    qint64 m_nReqType = 0;
};
