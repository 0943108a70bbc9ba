#include "Trade/LastLoginTemplate.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(LastLoginTemplate, FieldsMarkersAndStrayDollarsAreReplaced)
{
    const LastLoginTemplate::Fields fields{{"time", "09:30"}, {"ip", "10.0.0.8"}, {"none", "NULL"},
                                           {"empty", ""},     {"a", "$ip$"},      {"v", "V"}};
    struct Case
    {
        const char* format;
        const char* filled;
    };
    const Case cases[] = {
        {"时间：$time$&return&地址：$ip$&tab&!", "时间：09:30\n地址：10.0.0.8\t!"},
        {"[$missing$][$none$][$empty$]", "[][][]"},
        {"100$ off", "100 off"},
        {"$time$ then $ip", "09:30 then ip"},
        {"cost 5$$", "cost 5"},
        {"$ip$/$ip$", "10.0.0.8/10.0.0.8"},
        {"$a$ $ip$", "$ip$ 10.0.0.8"},
        // A field stands for every occurrence of its name, later ones too.
        {"$v$b$c$v$", "VbcV"},
        {"no fields", "no fields"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastLoginTemplate::fill(QString::fromUtf8(c.format), fields), QString::fromUtf8(c.filled)) << c.format;
}
