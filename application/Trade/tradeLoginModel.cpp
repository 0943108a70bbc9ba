/*
 * Clears one login's parameters and prints those that are not passwords for debugging.
 */
#include "Trade/tradeLoginModel.h"

#include <QDebug>

void tradeLoginModel::reseTradeLoginModel()
{
    // All eleven texts are cleared, the three passwords included.
    for (QString* text : {&m_strUserid, &m_strBroker, &m_strUniqueQsid, &m_strServer, &m_strAccount, &m_strAccType,
                          &m_strTradePwd, &m_strCommPwd, &m_strCrypt, &m_strYybid, &m_strDefCommPWD})
        text->clear();
    m_bHTMode = false;
}

QDebug operator<<(QDebug debug, const tradeLoginModel& login)
{
    // Restores the stream's spacing and quoting on return, so nospace does not leak into the
    // caller's later output.
    const QDebugStateSaver saver(debug);
    // The server and the trade, communication and default communication passwords are left out; "
    // HT" appears only in HT mode.
    debug.nospace() << "tradeLoginModel(user " << login.strUserid() << ", broker " << login.strBroker() << ' '
                    << login.strUniqueQsid() << ", account " << login.strAccount() << " type " << login.strAccType()
                    << ", crypt " << login.strCrypt() << (login.bHTMode() ? " HT" : "") << ", branch "
                    << login.strYybid() << ')';
    return debug;
}
