/*
 * Tests SessionScript, which runs a text one line at a time. Each line goes to the registered verb
 * matching the most leading words, with the words after it passed on. "client" lines reach the
 * first handler and "advance" durations the second, in milliseconds. NotingScript records every
 * call as one text line so a test can compare the whole record. The first failing line stops the
 * run with an error naming its number, the quoted line, the reason and the context text.
 */
#include "SessionScript.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// A script whose verbs note what they were handed.
struct NotingScript
{
    // "advance 3s" reaches the duration handler as 3000 ms.
    NotingScript()
        : script([this](const QStringList& words) { return note(QStringLiteral("client"), words); },
                 [this](std::chrono::milliseconds period) {
                     noted << QStringLiteral("advance %1").arg(period.count());
                     return QString();
                 })
    {
        // "expect" and its longer forms are all registered, so "expect requests buy 1" must go to
        // "expect requests" and not to "expect".
        script.add(QStringLiteral("expect request"), [this](const QStringList& words) { return note(QStringLiteral("request"), words); });
        script.add(QStringLiteral("expect requests"), [this](const QStringList& words) { return note(QStringLiteral("requests"), words); });
        script.add(QStringLiteral("expect"), [this](const QStringList& words) { return note(QStringLiteral("expect"), words); });
        // A verb that always returns a reason, used to test that a failure ends the run.
        script.add(QStringLiteral("fail"), [](const QStringList&) { return QStringLiteral("it failed"); });
        // Its text is appended on its own line after every error.
        script.setContext([] { return QStringLiteral("the context"); });
    }
    QString note(const QString& verb, const QStringList& words)
    {
        noted << (QStringList{verb} + words).join(u' ');
        return QString();
    }

    QStringList noted;
    SessionScript script;
};

} // namespace

// Comments, blank lines and trailing "#" comments are skipped, and runs of spaces between words
// collapse to single spaces.
TEST(SessionScript, EachLineGoesToTheVerbOfTheMostWordsWithTheRestOfItsWords)
{
    NotingScript f;
    const QString error = f.script.run(QStringLiteral("# a comment\n"
                                                      "expect request buy  k=v   # trailing\n"
                                                      "\n"
                                                      "expect requests buy 1\n"
                                                      "expect login\n"
                                                      "client buy B 600000\n"
                                                      "advance 3s\n"
                                                      "advance 400ms"));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(f.noted, (QStringList{"request buy k=v", "requests buy 1", "expect login", "client buy B 600000",
                                    "advance 3000", "advance 400"}));
}

TEST(SessionScript, TheFirstFailingLineEndsTheRunWithItsNumberReasonAndContext)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    // The three ways a line can fail: its verb returns a reason, no verb matches, or the duration
    // cannot be parsed.
    const Case cases[] = {
        {"expect login\nfail now\nexpect login", "line 2 \"fail now\": it failed\nthe context"},
        {"expect login\nnonsense here", "line 2 \"nonsense here\": unknown line\nthe context"},
        {"advance soon", "line 1 \"advance soon\": not a duration\nthe context"},
    };
    for (const Case& c : cases) {
        NotingScript f;
        EXPECT_EQ(f.script.run(QString::fromUtf8(c.script)), QString::fromUtf8(c.error)) << c.script;
        // At most the "expect login" before the failing line is noted; nothing after it runs.
        EXPECT_LE(f.noted.size(), 1) << "nothing runs after the failing line";
    }
}
