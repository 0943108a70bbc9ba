#include "Trade/BrokerEntryCheck.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

const QString GoodValue = QStringLiteral("66_1_2_3_A|_Z-1|,65537,Alpha");

} // namespace

TEST(BrokerEntryCheck, ABrokerThatWouldSplitOrLeaveItsLineIsRefused)
{
    struct Case
    {
        QString name;
        QString value;
        QString refusal;
    };
    const QString nul(QChar(u'\0'));
    const Case cases[] = {
        {"Alpha", GoodValue, ""},
        {"Alpha-总部", "66_1_2_3_A|B|_Z-1|,65537,Alpha-总部", ""},
        {"Alpha", "_____,65537,", ""},
        {"Al,pha", GoodValue, "broker name"},
        {"../Alpha", GoodValue, "broker name"},
        {"Al/pha", GoodValue, "broker name"},
        {"Al\\pha", GoodValue, "broker name"},
        {"[Alpha]", GoodValue, "broker name"},
        {"Al=pha", GoodValue, "broker name"},
        {"Al\npha", GoodValue, "broker name"},
        {"Al\rpha", GoodValue, "broker name"},
        {"Al" + nul + "pha", GoodValue, "broker name"},
        // The INI reader would take the line for a comment, or trim the name it reads back.
        {";Alpha", "66_1_2_3_A|_Z-1|,65537,;Alpha", "broker name"},
        {"#Alpha", GoodValue, "broker name"},
        {"Al;pha", GoodValue, "broker name"},
        {" Alpha", GoodValue, "broker name"},
        {"Alpha\t", GoodValue, "broker name"},
        {"Alpha", "66_1_2_3_A|_Z-1|,65537,Al#pha", "broker value"},
        {"Al pha", "66_1_2_3_A|_Z-1|,65537,Al pha", ""},
        {"", "66_1_2_3_A|_Z-1|,65537,", "broker name"},  // the library would skip it unsaid
        {"廬山證券", "66_1_2_3_A|_Z-1|,65537,廬山證券", "broker name"},  // 廬 is 0x8F 0x5D: a "]"
        // server.ini's own sections: the servers would land among them
        {"server_list", "66_1_2_3_A|_Z-1|,65537,server_list", "broker name"},
        {" Cur_Server_Name ", "66_1_2_3_A|_Z-1|,65537,Alpha", "broker name"},
        {"Alpha", "66_1_2_3_A|_Z-1|,65537,SERVER_BALANCE", "broker value"},
        {"server_lists", "66_1_2_3_A|_Z-1|,65537,server_lists", ""},
        {"Alpha", "66_1_2_3_A_x|_Z-1|,65537,Alpha", "broker value"},   // an item with "_"
        {"Alpha", "66_1_2_3_A,x|_Z-1|,65537,Alpha", "broker value"},   // an item with ","
        {"Alpha", "66_1_2_3_A|,65537,Alpha", "broker value"},          // five items
        {"Alpha", "66_1_2_3_A|_Z-1|\n[x]_,65537,Alpha", "broker value"},
        {"Alpha", "66_1_2_3_A|_Z-1|,65537,Al=pha", "broker value"},     // the name in the value
        {"Alpha", "66_1_2_3_A|_Z-1|,65537", "broker value"},
        // an empty value removes the broker: only the name counts
        {"Alpha", "", ""},
        {"Server_List", "", "broker name"},
        {"Al]\n[pha", "", "broker name"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(BrokerEntryCheck::brokerRefusal(test.name, test.value), test.refusal)
            << test.name.toStdString() << " / " << test.value.toStdString();
}

TEST(BrokerEntryCheck, AServerIsAPlainNameAtHostAndPort)
{
    struct Case
    {
        QString server;
        QString address;
        QString broker;
        QString refusal;
    };
    const Case cases[] = {
        {"main", "127.0.0.1:8002", "Alpha", ""},
        {"主站-1", "trade.example-host_1.cn:65535", "Alpha", ""},
        {"main", "h:1", "Alpha", ""},
        {"main", "h:0", "Alpha", "server address"},
        {"main", "h:65536", "Alpha", "server address"},
        {"main", "h:123456", "Alpha", "server address"},
        {"main", "h:", "Alpha", "server address"},
        {"main", ":8002", "Alpha", "server address"},
        {"main", "h", "Alpha", "server address"},
        {"main", "h:80:opt", "Alpha", "server address"},
        {"main", "h:80\n", "Alpha", "server address"},
        {"main", "a b:80", "Alpha", "server address"},
        {"main", "h:-80", "Alpha", "server address"},
        {"ma=in", "h:80", "Alpha", "server name"},
        {"..", "h:80", "Alpha", "server name"},
        {"m]", "h:80", "Alpha", "server name"},
        {"m\n", "h:80", "Alpha", "server name"},
        {";main", "h:80", "Alpha", "server name"},
        {"ma#in", "h:80", "Alpha", "server name"},
        {"main ", "h:80", "Alpha", "server name"},
        {"main", "h:80", ";Alpha", "broker name"},
        {"", "h:80", "Alpha", "server name"},
        {"main", "h:80", "[Alpha]", "broker name"},
        {"main", "h:80", "Server_List", "broker name"},
        {"main", "", "Alpha", ""},
        {"m]\n[x", "", "Alpha", "server name"},
        {"main", "", "server_list", "broker name"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(BrokerEntryCheck::serverRefusal(test.server, test.address, test.broker), test.refusal)
            << test.server.toStdString() << " / " << test.address.toStdString();
}
