#include "FuzzTarget.h"

#include "trade_client/CTradeDataTable.h"
#include "trade_client/CTradeReplyData.h"

#include <string>

// A broker's result table ("hd1.0"), every cell read back, and the same bytes as a reply text.
QOVAN_FUZZ_TARGET(trade_result_table)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int length = int(bytes.size());
    CTradeDataTable table;
    table.ParseBuffer(bytes.data(), length, nullptr);
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column < table.GetColumnCount(); ++column)
            table.GetValue(row, column).GetString();
    CTradeReplyData reply;
    reply.ParseReplyData(bytes.c_str(), length);
}
