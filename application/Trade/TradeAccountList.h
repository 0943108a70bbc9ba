#pragma once

#include <memory>

class TradeAccount;

// Where the account that trade requests go to is found: the process's account list in the
// program, a list of a test's own in tests.
class TradeAccountList
{
public:
    // The active account; null when none is.
    virtual std::shared_ptr<TradeAccount> activeAccount() const = 0;
    // The process's account list.
    static const TradeAccountList& shared();

protected:
    ~TradeAccountList() = default;
};
