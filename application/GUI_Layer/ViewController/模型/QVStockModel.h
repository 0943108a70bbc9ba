#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>

// The records a list shows, in the order shown. A list holding one page of a longer list keeps
// the page's first row itself: record i is then table row (first row + i).
class QVStockModel
{
public:
    const QList<QuoteRecord>& mainStockTableViewDataArray() const { return m_records; }
    void setMainStockTableViewDataArray(const QList<QuoteRecord>& records) { m_records = records; }

private:
    QList<QuoteRecord> m_records;
};
