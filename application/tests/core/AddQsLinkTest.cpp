/*
 * Tests the parser for links that a broker page opens: the query splits into parameters, the
 * document must come from the page service's host, and the action word decides what the other
 * parameters mean. linkOf builds links on the local page host with a fixed 1440 by 900 screen. The
 * static helpers are checked both directly and through a whole link, so each rule is pinned on its
 * own and as it decides the action.
 */
#include "Trade/GUI_Layer/WindowController/AddQs/AddQsLink.h"

#include "QStringPrinting.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Action = AddQsLink::Action;
using AfterAction = AddQsLink::AfterAction;

// Scheme, host and port of the page service, which isOnPageHost compares documents against.
const QString PageHost = u"http://127.0.0.1:18601"_s;
constexpr QSize Screen{1440, 900};

AddQsLink linkOf(const QString& query, const QString& document = PageHost + u"/ao/do"_s)
{
    return AddQsLink(QUrl(document + query), PageHost, Screen);
}

} // namespace

TEST(AddQsLink, TheQueryAfterTheFirstQuestionMarkSplitsIntoPairsOfExactlyTwoParts)
{
    struct Case
    {
        QString address;
        std::optional<AddQsLink::Parameters> parameters;
    };
    // A pair with no equals sign or with two is skipped; if no pair is left, or a second question
    // mark appears, there are no parameters at all. Values stay percent-encoded, and a repeated
    // key keeps its last value.
    const Case cases[] = {
        {u"http://h/p"_s, std::nullopt},
        {u"http://h/p?"_s, std::nullopt},
        {u"http://h/p?a"_s, std::nullopt},
        {u"http://h/p?a=1=2"_s, std::nullopt},
        {u"http://h/p?a=1&b=2"_s, AddQsLink::Parameters{{u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}}},
        {u"http://h/p?a=1=2&b=2"_s, AddQsLink::Parameters{{u"b"_s, u"2"_s}}},
        {u"http://h/p?a=&b"_s, AddQsLink::Parameters{{u"a"_s, u""_s}}},
        {u"http://h/p?a=1?b=2"_s, std::nullopt},
        {u"?a=1&a=2"_s, AddQsLink::Parameters{{u"a"_s, u"2"_s}}},
        {u"?c=%E4%BD%A0+x"_s, AddQsLink::Parameters{{u"c"_s, u"%E4%BD%A0+x"_s}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.address.toStdString());
        EXPECT_EQ(AddQsLink::parseURL(test.address), test.parameters);
    }
}

TEST(AddQsLink, OnlyDocumentsOnThePageServiceHostAndPortSpeakForThePage)
{
    struct Case
    {
        QString document;
        QString pageHost;
        bool honoured;
    };
    // An https document matches an http page host but not the reverse; hosts compare without case,
    // port 443 counts as https's default, and any other scheme, host or port, or a missing one, is
    // refused.
    const Case cases[] = {
        {u"http://127.0.0.1:18601/ao/x?action=close"_s, PageHost, true},
        {u"https://127.0.0.1:18601/ao/x?action=close"_s, PageHost, true},
        {u"http://evil.example:18601/ao/x?action=close"_s, PageHost, false},
        {u"http://127.0.0.1:18602/ao/x?action=close"_s, PageHost, false},
        {u"http://127.0.0.1/ao/x?action=close"_s, PageHost, false},
        {u"ftp://127.0.0.1:18601/ao/x?action=close"_s, PageHost, false},
        {u"file:///ao/x?action=close"_s, PageHost, false},
        {u"data:text/html,?action=close"_s, PageHost, false},
        {u"https://Trade.Example/ao/x?action=close"_s, u"https://trade.example"_s, true},
        {u"https://trade.example:443/ao/x?action=close"_s, u"https://trade.example"_s, true},
        {u"http://trade.example/ao/x?action=close"_s, u"https://trade.example"_s, false},
        {u"http://trade.example.evil/ao/x?action=close"_s, u"http://trade.example"_s, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.document.toStdString());
        EXPECT_EQ(AddQsLink::isOnPageHost(QUrl(test.document), test.pageHost), test.honoured);
        const AddQsLink link(QUrl(test.document), test.pageHost, Screen);
        // A document off the host loses its action even when its query is valid.
        EXPECT_EQ(link.action(), test.honoured ? Action::Close : Action::None);
    }
}

TEST(AddQsLink, AddCarriesTheBrokerAndBranchIdsAsGiven)
{
    struct Case
    {
        QString query;
        QString qsid;
        QString yybrid;
    };
    // A missing id, or one whose pair has two equals signs, comes through as empty text.
    const Case cases[] = {
        {u"?action=add&qsid=66&yybrid=1"_s, u"66"_s, u"1"_s},
        {u"?action=add&qsid=&yybrid=1"_s, u""_s, u"1"_s},
        {u"?action=add&yybrid=1"_s, u""_s, u"1"_s},
        {u"?action=add&qsid=66"_s, u"66"_s, u""_s},
        {u"?action=add&qsid=66&yybrid="_s, u"66"_s, u""_s},
        {u"?action=add&qsid=6=6&yybrid=1"_s, u""_s, u"1"_s},
        {u"?action=add&qsid=66&yybrid=1=2"_s, u"66"_s, u""_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.query.toStdString());
        const AddQsLink link = linkOf(test.query);
        EXPECT_EQ(link.action(), Action::Add);
        EXPECT_EQ(link.qsid(), test.qsid);
        EXPECT_EQ(link.yybrid(), test.yybrid);
        EXPECT_FALSE(link.yybrid().isNull()) << "an empty branch id is sent as empty text";
    }
}

TEST(AddQsLink, RemoveUnknownWordsAndLinksWithoutAnActionAskForNothing)
{
    // Action words match exactly and in lower case; remove, delete, an empty word, no action at
    // all and a malformed pair all give None.
    for (const QString& query : {u"?action=remove"_s, u"?action=Close"_s, u"?action=delete&qsid=66"_s,
                                 u"?action="_s, u"?qsid=66&yybrid=1"_s, u""_s, u"?action=close=1"_s}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(linkOf(query).action(), Action::None);
    }
}

TEST(AddQsLink, FrameIsCentredOnTheScreenAndKeptWithinIt)
{
    struct Case
    {
        QString width;
        QString height;
        std::optional<QRect> frame;
    };
    // Width 400 on a screen 1440 wide gives x = (1440 - 400) / 2 = 520, and height 300 on 900
    // gives y = 300. 400.4 becomes 400, a side larger than the screen is cut to the screen and
    // placed at 0, and 0.2, a side of zero or less, or text that is not a plain number gives no
    // frame.
    const Case cases[] = {
        {u"400"_s, u"300"_s, QRect(520, 300, 400, 300)},
        {u"400.4"_s, u"300.0"_s, QRect(520, 300, 400, 300)},
        {u"1e3"_s, u"300"_s, QRect(220, 300, 1000, 300)},
        {u"5000"_s, u"300"_s, QRect(0, 300, 1440, 300)},
        {u"400"_s, u"901"_s, QRect(520, 0, 400, 900)},
        {u"99999999999999999999"_s, u"99999999"_s, QRect(0, 0, 1440, 900)},
        {u"0"_s, u"300"_s, std::nullopt},
        {u"400"_s, u"0"_s, std::nullopt},
        {u"-400"_s, u"300"_s, std::nullopt},
        {u"400"_s, u"-1"_s, std::nullopt},
        {u"0.2"_s, u"300"_s, std::nullopt},
        {u"wide"_s, u"300"_s, std::nullopt},
        {u"400px"_s, u"300"_s, std::nullopt},
        {u"nan"_s, u"300"_s, std::nullopt},
        {u""_s, u"300"_s, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE((test.width + u" x "_s + test.height).toStdString());
        EXPECT_EQ(AddQsLink::frameOf(test.width, test.height, Screen), test.frame);
        const AddQsLink link = linkOf(u"?action=frame&width="_s + test.width + u"&height="_s + test.height);
        EXPECT_EQ(link.action(), test.frame ? Action::Frame : Action::None);
        EXPECT_EQ(link.frame(), test.frame.value_or(QRect()));
    }
    // An empty screen size gives no frame, even for valid sides.
    EXPECT_EQ(AddQsLink::frameOf(u"400"_s, u"300"_s, QSize()), std::nullopt) << "no screen";
    EXPECT_EQ(linkOf(u"?action=frame&width=400"_s).action(), Action::None) << "a missing height reads as 0";
}

TEST(AddQsLink, AlertTextIsPercentDecodedAsStrictUtf8)
{
    struct Case
    {
        QString content;
        QString message;
    };
    // Only %XX escapes are decoded and a plus stays a plus; an escape that is malformed or leaves
    // invalid UTF-8, such as a cut sequence, an overlong form or a lone percent sign, empties the
    // whole message.
    const Case cases[] = {
        {u"%E4%BD%A0%E5%A5%BD"_s, u"你好"_s},
        {u"a+b%20c"_s, u"a+b c"_s},
        {u"plain"_s, u"plain"_s},
        {u"你好%21"_s, u"你好!"_s},
        {u""_s, u""_s},
        {u"%E4%BD"_s, u""_s},
        {u"%FF%FE"_s, u""_s},
        {u"%C0%AF"_s, u""_s},
        {u"%zz"_s, u""_s},
        {u"100%"_s, u""_s},
        {u"%4"_s, u""_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.content.toStdString());
        EXPECT_EQ(AddQsLink::decodedContent(test.content), test.message);
    }

    const AddQsLink decoded = linkOf(u"?action=showalert&content=%E4%BD%A0%E5%A5%BD&afteraction=close"_s);
    EXPECT_EQ(decoded.action(), Action::ShowAlert);
    EXPECT_EQ(decoded.message(), u"你好"_s);
    EXPECT_EQ(decoded.afterAction(), AfterAction::Close);
    // A bad content still shows an alert, only with empty text; an unknown afteraction word maps
    // to None.
    const AddQsLink truncated = linkOf(u"?action=showalert&content=%E4%BD&afteraction=upapp"_s);
    EXPECT_EQ(truncated.action(), Action::ShowAlert);
    EXPECT_EQ(truncated.message(), u""_s);
    EXPECT_EQ(truncated.afterAction(), AfterAction::UpApp);
    const AddQsLink bare = linkOf(u"?action=showalert&afteraction=later"_s);
    EXPECT_EQ(bare.action(), Action::ShowAlert);
    EXPECT_TRUE(bare.message().isEmpty());
    EXPECT_EQ(bare.afterAction(), AfterAction::None);
    EXPECT_EQ(linkOf(u"?action=showalert&content=a=b"_s).message(), u""_s) << "a content with \"=\" is missing";
}
