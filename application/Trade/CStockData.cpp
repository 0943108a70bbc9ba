/*
 * Adds each normal cell to the sum; an abnormal cell only sets the missing flag.
 */
#include "Trade/CStockData.h"

#include "Public/QVTools.h"

#include "file/CTLValue.h"

int CStockData::funcSum(pendrel::CTLValue& cell)
{
    const double value = cell.GetDouble();
    if (QVTools::isAbnormalNumber(value))
        m_missing = true;
    else
        m_sum += value;
    return 0;
}
