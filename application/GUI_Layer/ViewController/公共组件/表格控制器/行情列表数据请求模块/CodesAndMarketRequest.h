#pragma once

#include "DataTypeRequest.h"

// The data of codes a list already has (type 4): one data request per market, the records
// returned in the order of the given code-and-market pairs.
//
// Contract: GUI thread only.
class CodesAndMarketRequest : public DataTypeRequest
{
public:
    using DataTypeRequest::DataTypeRequest;
};
