/*
 * Checks how BranchNoticeText splits a notice into a hidden header line, an optional numeric flag
 * and a body, and how toHtml turns text into HTML. The flag is read from the character before '#'
 * in the header, with 0 as the display value when there is none.
 */
#include "Trade/BranchNoticeText.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(BranchNoticeText, TheHeaderLineIsHiddenAndItsHashMakesTheFirstCharacterDecide)
{
    struct Case
    {
        const char* notice;
        std::optional<int> flag;
        const char* body;
    };
    // A non-digit before '#' gives flag 0 rather than none. Without a line break nothing is
    // hidden. A notice starting with a bare "\n" keeps its whole text, while one starting with
    // "\r\n" loses that empty line.
    const Case cases[] = {
        {"0#head\nbody", 0, "body"},
        {"1#head\r\nbody", 1, "body"},
        {"7#\nbody\r\nmore", 7, "body\r\nmore"},
        {"x#head\nbody", 0, "body"},
        {"#\nbody", 0, "body"},
        {"plain head\r\nbody", std::nullopt, "body"},
        {"\n1#not a header", std::nullopt, "\n1#not a header"},
        {"1#one line", std::nullopt, "1#one line"},
        {"\r\nbody", std::nullopt, "body"},
    };
    for (const Case& c : cases) {
        const BranchNoticeText text(QString::fromUtf8(c.notice));
        EXPECT_EQ(text.headerFlag(), c.flag) << c.notice;
        EXPECT_EQ(text.displayFlag(), c.flag.value_or(0)) << c.notice;
        EXPECT_EQ(text.body(), QString::fromUtf8(c.body)) << c.notice;
    }
}

TEST(BranchNoticeText, TheBodyBecomesHtmlWithBreaksAndHardSpaces)
{
    // A tab becomes four hard spaces and a space one, five in all.
    EXPECT_EQ(BranchNoticeText::toHtml(QStringLiteral("\t ")), QString("&nbsp;").repeated(5));
    // Only "\r\n" becomes a break tag; a lone "\n" stays as it is.
    EXPECT_EQ(BranchNoticeText::toHtml(QStringLiteral("一\r\n二\n三")), QStringLiteral("一</br>二\n三"));
    EXPECT_EQ(BranchNoticeText(QStringLiteral("1#h\r\na b\r\n")).html(), QStringLiteral("a&nbsp;b</br>"));
    EXPECT_EQ(BranchNoticeText::toHtml(QString()), QString());
}
