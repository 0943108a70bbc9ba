/*
 * Clears the pending change's passwords and request type.
 */
#include "Trade/GUI_Layer/WindowController/ModifyPwd/ModPwdParam.h"

void ModPwdParam::resetData()
{
    m_strOldPwd = QString();
    m_strNewPwd = QString();
    m_nReqType = 0;
}
