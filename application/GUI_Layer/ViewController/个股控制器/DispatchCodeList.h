#pragma once

#include <QList>
#include <QVariantMap>

#include <vector>

class RequestCodeListModule;

// What the owner of a code-list module answers: the {"StockCode", "Market"} pairs of a block
// page and of a market's every code.
//
// Contract: GUI thread only. A module holds its delegate weakly: a destroyed delegate is taken
// out of every module that had it, so no list reaches it.
class DispatchCodeList
{
public:
    DispatchCodeList() = default;
    DispatchCodeList(const DispatchCodeList&) = delete;
    DispatchCodeList& operator=(const DispatchCodeList&) = delete;
    virtual ~DispatchCodeList();

    virtual void receiveCodeList(const QList<QVariantMap>& codes) = 0;
    virtual void receiveAllCodeList(const QList<QVariantMap>& codes) = 0;

private:
    friend class RequestCodeListModule;

    std::vector<RequestCodeListModule*> m_modules;
};
