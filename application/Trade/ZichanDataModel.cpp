/*
 * Empties an account's funds figures and compute flags, keeping the cash and fund market value.
 */
#include "Trade/ZichanDataModel.h"

void ZichanDataModel::resetZichanDataModel()
{
    for (QString* figure : {&m_strZjzh, &m_strHblx, &m_strZzc, &m_strZsz, &m_strZyk, &m_strDryk, &m_strZjye,
                            &m_strDjje, &m_strKqje, &m_strKyje})
        figure->clear();
    m_needAddJjsz = false;
    m_needCalcZsz = false;
    m_needCalcZzc = false;
}
