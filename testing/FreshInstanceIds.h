#pragma once

#include "Trade/QVInstanceIDMan.h"

// The shared instance id source as in a fresh process, for the life of this object.
struct FreshInstanceIds
{
    FreshInstanceIds() { QVInstanceIDMan::resetShareInstance(); }
    ~FreshInstanceIds() { QVInstanceIDMan::resetShareInstance(); }
    FreshInstanceIds(const FreshInstanceIds&) = delete;
    FreshInstanceIds& operator=(const FreshInstanceIds&) = delete;
};
