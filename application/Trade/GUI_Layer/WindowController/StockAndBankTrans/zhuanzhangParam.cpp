/*
 * Clears the six texts through pointers to each and sets the request type back to 0, meaning none.
 */
#include "Trade/GUI_Layer/WindowController/StockAndBankTrans/zhuanzhangParam.h"

void zhuanzhangParam::resetData()
{
    for (QString* text : {&m_strYhdm, &m_strHbdm, &m_strZzje, &m_strZjmm, &m_strYhmm, &m_strYhzh})
        *text = QString();
    m_nReqType = 0;
}
