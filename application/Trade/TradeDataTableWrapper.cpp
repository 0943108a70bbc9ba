/*
 * Creates the owned table empty, then fills it from a source when one is given; a null source
 * leaves it empty.
 */
#include "Trade/TradeDataTableWrapper.h"

#include "Trade/CTradeDataTableNew.h"

TradeDataTableWrapper::TradeDataTableWrapper()
    : _tableData(std::make_unique<CTradeDataTableNew>())
{
}

TradeDataTableWrapper::TradeDataTableWrapper(const CTradeDataTable* source)
    : TradeDataTableWrapper()
{
    // Qualified, so a subclass override never runs here.
    TradeDataTableWrapper::copyFrom(source);
}

TradeDataTableWrapper::~TradeDataTableWrapper() = default;

void TradeDataTableWrapper::copyFrom(const CTradeDataTable* source)
{
    if (source)
        _tableData->CopyFrom(*source);
}
