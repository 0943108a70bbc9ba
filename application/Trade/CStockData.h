#pragma once

namespace pendrel {
class CTLValue;
}

// Sums a table column through CTLTable2::VisitColumn. A cell without a value (the no-value mark
// 4294967295, infinite or NaN) makes the whole sum missing, so that no figure shows it.
class CStockData
{
public:
    // Adds the cell's number; 0, so the visit goes on.
    int funcSum(pendrel::CTLValue& cell);

    double sum() const { return m_sum; }
    bool missing() const { return m_missing; }

private:
    double m_sum = 0;
    bool m_missing = false;
};
