#pragma once

#include "Trade/CTradeDataTableNew.h"

#include "FakeEngineSink.h"
#include "support/Hd10Builder.h"

#include "trade_client/CTradeResponse.h"

#include <string>
#include <utility>
#include <vector>

// Reply tables of the order view's code query (request 1025), as the five-level panel gets them:
// one row, texts, integer volumes and prices with two decimals, each column under its caption.
namespace wudang {

using Cells = std::vector<std::pair<std::string, testsupport::Hd10Cell>>;

inline constexpr unsigned short CodeQueryReply = 0x401;

// Level 1 bid 9.99 for 1000 shares down to 9.95; level 1 ask 10.01 for 2000 shares up to 10.05;
// latest 10.50 over a previous close of 10.00.
inline Cells quote()
{
    Cells cells{{"stockcode", std::string("600000")}, {"st_xsdw", 100},          {"st_price", 10.5},
                {"st_pclose", 10.0},                  {"st_type", std::string("10")}};
    for (int level = 1; level <= 5; ++level) {
        const std::string n = std::to_string(level);
        cells.emplace_back("mrjw" + n, 10.0 - 0.01 * level);
        cells.emplace_back("mrsl" + n, 1000 * level);
        cells.emplace_back("mcjw" + n, 10.0 + 0.01 * level);
        cells.emplace_back("mcsl" + n, 2000 * level);
    }
    return cells;
}

// The cells with one caption's value replaced, or added when it is missing.
inline Cells with(Cells cells, const std::string& caption, const testsupport::Hd10Cell& value)
{
    for (auto& [name, cell] : cells) {
        if (name == caption) {
            cell = value;
            return cells;
        }
    }
    cells.emplace_back(caption, value);
    return cells;
}

inline Cells without(Cells cells, const std::string& caption)
{
    std::erase_if(cells, [&caption](const auto& entry) { return entry.first == caption; });
    return cells;
}

// The table as the engine delivers it in a reply, copied out as the order view keeps it.
inline void fill(CTradeDataTableNew& table, const Cells& cells)
{
    std::vector<testsupport::Hd10Column> columns;
    testsupport::Hd10Row row;
    for (const auto& [caption, value] : cells) {
        const auto id = static_cast<unsigned short>(columns.size() + 1);
        if (std::holds_alternative<std::string>(value))
            columns.push_back({static_cast<unsigned short>(0x2000 | id), 0, 16, caption});
        else if (std::holds_alternative<int>(value))
            columns.push_back({static_cast<unsigned short>(0x3000 | id), 0, 0xC0, caption});
        else
            columns.push_back({static_cast<unsigned short>(0x5000 | id), 0, 0xC2, caption});
        row.push_back(value);
    }
    const std::unique_ptr<CTradeResponse> reply = FakeEngineSink::reply(CodeQueryReply, 1);
    FakeEngineSink::attachTable(*reply, testsupport::buildHd10(columns, {row}));
    table.CopyFrom(reply->GetTradeReplyPacket()->GetTable());
}

} // namespace wudang
