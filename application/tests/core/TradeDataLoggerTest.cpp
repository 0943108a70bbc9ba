#include "Trade/TradeDataLogger.h"

#include "Trade/CTradeDataTableNew.h"
#include "trade_client/CTradeReplyData.h"
#include "trade_client/CTradeRequest.h"
#include "trade_client/CTradeResponse.h"

#include "FakeEngineSink.h"
#include "LogCapture.h"
#include "QStringPrinting.h"
#include "support/Gb18030Text.h"
#include "support/Hd10Builder.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qt::StringLiterals;
using testsupport::Hd10Column;

namespace {

const QString Prefix = u"qovan.trade.data: "_s;

// The dumps the capture holds, without their category.
QStringList dumps(const LogCapture& log)
{
    QStringList found;
    for (const QString& line : log.lines()) {
        if (line.startsWith(Prefix))
            found << line.mid(Prefix.size());
    }
    return found;
}

QString dumpOf(const LogCapture& log)
{
    const QStringList found = dumps(log);
    EXPECT_EQ(found.size(), 1);
    return found.value(0);
}

QString heading(const char* caption, int id)
{
    char line[64];
    std::snprintf(line, sizeof line, "%20s[%4d]", caption, id);
    return QString::fromLatin1(line);
}

QString cell(const char* text)
{
    char line[64];
    std::snprintf(line, sizeof line, "%21s | ", text);
    return QString::fromLatin1(line);
}

pendrel::CTLRefPtr<CTradeReplyData> replyWith(const FakeEngineSink::Values& values)
{
    return FakeEngineSink::reply(0x601, 1, values)->GetTradeReplyPacket();
}

void parse(CTradeDataTableNew& table, const std::vector<Hd10Column>& columns,
           const std::vector<testsupport::Hd10Row>& rows, const std::string& memo = {})
{
    const std::string hd10 = testsupport::buildHd10(columns, rows, memo);
    ASSERT_GE(table.ParseBuffer(hd10.data(), int(hd10.size()), nullptr), 0);
}

} // namespace

TEST(TradeDataLogger, FieldDumpsAreTheTitleLinesThenOneLinePerField)
{
    LogCapture log;
    TradeDataLogger::LogForData(replyWith({}), "Funds");
    TradeDataLogger::LogForData(pendrel::CTLRefPtr<CTradeReplyData>(), "None");
    TradeDataLogger::LogForData(replyWith({{"zqdm", "600000"}}), "Holdings");
    EXPECT_EQ(dumps(log), (QStringList{u"\n======LOG-FOR-Funds======\n"_s, u"\n======LOG-FOR-None======\n"_s,
                                       u"\n======LOG-FOR-Holdings======\nzqdm : 600000\n"_s}));
}

TEST(TradeDataLogger, RequestDumpsShowTheirPacketFields)
{
    LogCapture log;
    const std::unique_ptr<CTradeResponse> response =
        FakeEngineSink::withRequest(*FakeEngineSink::reply(0x601, 1), {{"zqdm", testsupport::Gb18030("浦发")}});
    TradeDataLogger::LogForData(*static_cast<const CTradeRequest*>(response->GetRequest()), "Query");
    TradeDataLogger::LogForData(CTradeRequest(), "Empty");
    EXPECT_EQ(dumps(log), (QStringList{u"\n======LOG-FOR-Request-Query======\nzqdm : 浦发\n"_s,
                                       u"\n======LOG-FOR-Request-Empty======\n"_s}));
}

TEST(TradeDataLogger, SecretsAreMaskedInEveryFieldDump)
{
    const FakeEngineSink::Values secrets{{"password", "s1"},   {"dynpwd", "s2"}, {"md5dynpwd", "s3"},
                                         {"jymm", "s4"},       {"txmm", "s5"},   {"yhzzmm", "s6"},
                                         {"new_PassWord", "s7"}, {"gdmm", "s8"}};
    // Replies keep keys lower-cased; the raw request keys keep the case they were given.
    FakeEngineSink::Values fields = secrets;
    fields.push_back({"zjzh", "880001"});
    LogCapture log;
    TradeDataLogger::LogForData(replyWith(fields), "Login");
    CTradeRequest request;
    for (const auto& [key, value] : fields)
        request.GetTradePacket()->SetRawValue(key.c_str(), value.c_str());
    TradeDataLogger::LogForData(request, "Login");

    for (const QString& dump : dumps(log)) {
        for (const auto& [key, value] : secrets) {
            EXPECT_TRUE(dump.contains(QString::fromStdString(key) + u" : ******\n"_s, Qt::CaseInsensitive)) << key;
            EXPECT_FALSE(dump.contains(QString::fromStdString(value))) << key;
        }
        EXPECT_TRUE(dump.contains(u"zjzh : 880001\n"_s));
    }
    EXPECT_EQ(dumps(log).size(), 2);
}

TEST(TradeDataLogger, TableWithoutRowsIsTitleAndHeader)
{
    CTradeDataTableNew table;
    parse(table, {{0x2000 | 2102, 0, 8, "zqdm"}, {0x3000 | 2121, 0, 0x80, "kyzq"}}, {});
    LogCapture log;
    TradeDataLogger::LogForData(table, "Holdings");
    EXPECT_EQ(dumpOf(log), u"\n======LOG-FOR-Table-Holdings======\n"_s + heading("zqdm", 2102) + heading("kyzq", 2121)
                               + u"\n"_s);
}

TEST(TradeDataLogger, RowsAreCellLinesAndHiddenColumnsAreMarked)
{
    CTradeDataTableNew table;
    // Option bit 0 marks the first; the key column's option word is 2, without bit 0.
    parse(table,
          {{0x2000 | 2102, 0x10, 8, "zqdm"}, {0x2000 | 2103, 0x20, 16, "zqmc"}, {0x3000 | 2121, 0, 0x80, "kyzq"}},
          {{std::string("600000"), testsupport::Gb18030("浦发银行"), 300}});
    LogCapture log;
    TradeDataLogger::LogForData(table, "T");
    const QString dump = dumpOf(log);
    const QString header = heading("zqdm", 2102) + u"(隐)"_s + heading("zqmc", 2103) + heading("kyzq", 2121) + u"\n"_s;
    EXPECT_TRUE(dump.startsWith(u"\n======LOG-FOR-Table-T======\n"_s + header)) << dump.toStdString();
    EXPECT_EQ(dump.count(u"(隐)"_s), 1);
    EXPECT_TRUE(dump.endsWith(cell("600000") + u"             浦发银行 | "_s + cell("300") + u"\n"_s))
        << dump.toStdString();
}

TEST(TradeDataLogger, ALongCellIsCutToItsLineBuffer)
{
    CTradeDataTableNew table;
    const std::string memo(2000, 'x');
    parse(table, {{0x6000 | 2200, 0, 8, "memo"}}, {{testsupport::Hd10Memo{0, 2000}}}, memo);
    ASSERT_EQ(table.GetValue(0, 0).GetString().GetLength(), 2000);
    LogCapture log;
    TradeDataLogger::LogForData(table, "Long");
    const QString dump = dumpOf(log);
    EXPECT_TRUE(dump.endsWith(u"\n"_s + QString(1023, u'x') + u"\n"_s)) << "1023 bytes and the buffer's end";
}
