#pragma once

#include <QtGlobal>

// The host of the account panel (the trade page), told which kind of account the panel shows.
class JYUserInfoViewDelegate
{
public:
    // Which kind of account the panel shows.
    static constexpr qint64 RealAccountShown = 1;
    static constexpr qint64 SimulatedAccountShown = 2;
    virtual ~JYUserInfoViewDelegate() = default;
    virtual void changeSelectedToolMenuWithType(qint64 type) = 0;
};
