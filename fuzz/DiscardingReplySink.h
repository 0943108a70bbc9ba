#pragma once

#include "Deep_Layer/QuoteReplySink.h"

// Takes the decoded replies of a fuzz run and drops them.
class DiscardingReplySink : public QuoteReplySink
{
public:
    void deliverData(const std::shared_ptr<QVPCBaseDataModel>&, long) override {}
    void deliverFailure(long) override {}
};
