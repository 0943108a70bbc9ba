#pragma once

#include <QHash>
#include <QString>

#include <vector>

class QueryQuotaDataModule;
class QuoteRecord;

// What the delegate of a one-shot quote query answers: the records of the query by stock code
// (required) and, optionally, after every push, the latest pushed record by stock code.
//
// Contract: GUI thread only. A module holds its delegate weakly: a destroyed delegate is taken
// out of every module that had it, so no result reaches it.
class ReceiveQuotaData
{
public:
    ReceiveQuotaData() = default;
    ReceiveQuotaData(const ReceiveQuotaData&) = delete;
    ReceiveQuotaData& operator=(const ReceiveQuotaData&) = delete;
    virtual ~ReceiveQuotaData();

    virtual void receiveQuotaData(const QHash<QString, QuoteRecord>& records) = 0;

    virtual bool handlesRealTimeQuotaData() const { return false; }
    virtual void receiveRealTimeQuotaData(const QHash<QString, QuoteRecord>& records);

private:
    friend class QueryQuotaDataModule;

    std::vector<QueryQuotaDataModule*> m_modules;
};
