#include "Trade/GUI_Layer/WindowController/RiskTest/RiskPageReader.h"

#include "Platform/Gb18030Codec.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

#include "QStringPrinting.h"
#include "RiskAppraisalPage.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Named: the core tests build in batches of several files.
namespace riskpagereadertest {

using Kind = RiskPageReader::LinkKind;

QString codecText(const QString& text)
{
    return riskPageData(Base64_FXCP::encodeData(Gb18030Codec::encode(text)));
}

TEST(RiskPageReader, ReplyLinesSplitAtTheirFirstEqualsSignAndEmptyTheNoValueWords)
{
    const QVariantMap values = RiskPageReader::replyValues(
        u"cmd=risk_get_status\ndataid=RISK_AUTO\nretmsg=a=b\nlevel_name=NULL\nflag=NUL\n=orphan\nno pair"_s);
    EXPECT_EQ(values, (QVariantMap{{u"cmd"_s, u"risk_get_status"_s},
                                   {u"dataid"_s, u"RISK_AUTO"_s},
                                   {u"retmsg"_s, u"a=b"_s},
                                   {u"level_name"_s, u""_s},
                                   {u"flag"_s, u""_s}}));
    EXPECT_TRUE(RiskPageReader::replyValues(QString()).isEmpty());
    EXPECT_TRUE(RiskPageReader::replyValues(u"no pairs here"_s).isEmpty());
}

TEST(RiskPageReader, APageIsUnescapedDecodedAndCutAfterItsFirstEnd)
{
    const QByteArray page = riskAppraisalPage();
    ASSERT_TRUE(page.endsWith("</html>"));
    const QString fixture = riskPageData();
    ASSERT_TRUE(fixture.contains(u"%2B"_s) && fixture.contains(u"%2F"_s) && fixture.contains(u"%3D"_s));
    EXPECT_EQ(RiskPageReader::pageOf(fixture), page);

    const QByteArray trailing = page + "<p>after</p></html>tail";
    EXPECT_EQ(RiskPageReader::pageOf(riskPageData(Base64_FXCP::encodeData(trailing))), page);
    const QByteArray endless = "<html><body>no end";
    EXPECT_EQ(RiskPageReader::pageOf(riskPageData(Base64_FXCP::encodeData(endless))), endless) << "kept whole";

    const QByteArray huge(RiskPageReader::MaxPageBytes + 1, 'x');
    for (const QString& bad : {QString(), u"NULL"_s, u"!!!!"_s, fixture.chopped(5), riskPageData(Base64_FXCP::encodeData(huge))})
        EXPECT_FALSE(RiskPageReader::pageOf(bad).has_value()) << bad.left(20).toStdString();
}

TEST(RiskPageReader, PageTextsDecodeAsGb18030)
{
    EXPECT_EQ(RiskPageReader::decodedText(codecText(u"风险测评"_s)), u"风险测评"_s);
    EXPECT_TRUE(RiskPageReader::decodedText(u"!!!!"_s).isEmpty());
    EXPECT_TRUE(RiskPageReader::decodedText(QString()).isEmpty());
}

TEST(RiskPageReader, LinksReadAsTheirFirstMatchingAction)
{
    const QString base = u"https://risk-assessment.invalid/"_s;
    const struct
    {
        QString address;
        Kind kind;
        QString text;
        QString command;
        QString key;
        QString value;
        QString function;
    } cases[] = {
        {QString(), Kind::Empty, {}, {}, {}, {}, {}},
        {u"NULL"_s, Kind::Empty, {}, {}, {}, {}, {}},
        {base + u"page.html?x=1"_s, Kind::Proceed, {}, {}, {}, {}, {}},
        {base + u"action=closeDialog"_s, Kind::Close, {}, {}, {}, {}, {}},
        {base + u"action=risk_go_back"_s, Kind::Close, {}, {}, {}, {}, {}},
        // The first rule wins: a close anywhere closes.
        {base + u"action=decode_base64_url&abc^f&action=closeDialog"_s, Kind::Close, {}, {}, {}, {}, {}},
        {base + u"action=decode_base64_url&QWER^page.show"_s, Kind::Decode, u"QWER"_s, {}, {}, {}, u"page.show"_s},
        {base + u"action=decode_base64_url&QWER"_s, Kind::Nothing, {}, {}, {}, {}, {}},
        {base + u"^f?action=decode_base64_url&QWER"_s, Kind::Nothing, {}, {}, {}, {}, {}},
        // GB18030 escapes: 风险.
        {base + u"action=encode_base64_url&%B7%E7%CF%D5^cb"_s, Kind::Encode, u"风险"_s, {}, {}, {}, u"cb"_s},
        // UTF-8 escapes: 风险.
        {base + u"action=risk_ask_alert^%E9%A3%8E%E9%99%A9"_s, Kind::AskAlert, u"风险"_s, {}, {}, {}, {}},
        {base + u"action=risk_ask_alert"_s, Kind::Nothing, {}, {}, {}, {}, {}},
        {base + u"action=cmd|key*value^fn"_s, Kind::Command, {}, u"cmd"_s, u"key"_s, u"value"_s, u"fn"_s},
        {base + u"action=cmd%7Ckey*value%5Efn"_s, Kind::Command, {}, u"cmd"_s, u"key"_s, u"value"_s, u"fn"_s},
        {base + u"action=cmd|key*a*b^fn"_s, Kind::Command, {}, u"cmd"_s, u"key"_s, u"a*b"_s, u"fn"_s},
        {base + u"action=cmd^fn"_s, Kind::Command, {}, u"cmd"_s, {}, {}, u"fn"_s},
        {base + u"action=cmd|keyvalue^fn"_s, Kind::Command, {}, u"cmd"_s, {}, {}, u"fn"_s},
        {base + u"action=cmd|*value^fn"_s, Kind::Command, {}, u"cmd"_s, {}, {}, u"fn"_s},
        {base + u"action=cmd|key*^fn"_s, Kind::Command, {}, u"cmd"_s, {}, {}, u"fn"_s},
        {base + u"action=cmd|NULL*v^fn"_s, Kind::Command, {}, u"cmd"_s, {}, {}, u"fn"_s},
        {base + u"action=cmd|k*v"_s, Kind::Command, {}, u"cmd"_s, u"k"_s, u"v"_s, {}},
        {base + u"action=^fn"_s, Kind::Command, {}, {}, {}, {}, u"fn"_s},
        {base + u"action=NULL^fn"_s, Kind::Command, {}, {}, {}, {}, u"fn"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const RiskPageReader::Link link = RiskPageReader::readLink(c.address);
        EXPECT_EQ(link.kind, c.kind);
        EXPECT_EQ(link.text, c.text);
        EXPECT_EQ(link.command, c.command);
        EXPECT_EQ(link.fieldKey, c.key);
        EXPECT_EQ(link.fieldValue, c.value);
        EXPECT_EQ(link.function, c.function);
    }
}

TEST(RiskPageReader, OnlyIdentifierPathsAreCallable)
{
    // A keyword in the path can only make the script fail to parse: nothing of the link runs.
    for (const char* name : {"fn", "page.show", "$", "_a.$b.c9", "a.delete", "this.done", "new"})
        EXPECT_TRUE(RiskPageReader::isCallableName(QString::fromLatin1(name))) << name;
    for (const char* name : {"", "f();alert(1)//", "f()", "1a", "a..b", "a.", ".a", "a b", "fn\n", "a[0]", "a-b",
                             "风险"})
        EXPECT_FALSE(RiskPageReader::isCallableName(QString::fromUtf8(name))) << name;
}

TEST(RiskPageReader, ADecodedTextIsAJsonValueOnlyWhenItIsOne)
{
    EXPECT_EQ(RiskPageReader::textArgument(u"{\"a\":1}"_s), QJsonValue(QJsonObject{{u"a"_s, 1}}));
    EXPECT_EQ(RiskPageReader::textArgument(u"[1,\"x\"]"_s), QJsonValue(QJsonArray{1, u"x"_s}));
    EXPECT_EQ(RiskPageReader::textArgument(u"42"_s), QJsonValue(42));
    EXPECT_EQ(RiskPageReader::textArgument(u"\"x\""_s), QJsonValue(u"x"_s));
    for (const QString& text : {u"1);alert(2"_s, u"1,2"_s, u"1],[2"_s, u"{a:1}"_s, u""_s})
        EXPECT_EQ(RiskPageReader::textArgument(text), QJsonValue(text)) << text.toStdString();
}

TEST(RiskPageReader, AScriptCallsAPageFunctionWithJsonAndNothingElse)
{
    EXPECT_FALSE(RiskPageReader::scriptCall(u"f();alert(1)//"_s, QJsonValue(1)).has_value());
    EXPECT_FALSE(RiskPageReader::scriptCall(u"f();alert(1)//"_s, std::nullopt).has_value());
    EXPECT_EQ(RiskPageReader::scriptCall(u"fn"_s, std::nullopt), u"fn"_s);

    const QString guard = u"(function (f, owner, args) { if (typeof f === \"function\" && "
                          u"!/\\[native code\\]/.test(Function.prototype.toString.call(f))) f.apply(owner, args); })("_s;
    EXPECT_EQ(RiskPageReader::scriptCall(u"page.done"_s, QJsonValue(QJsonObject{{u"retcode"_s, u"1"_s}})),
              guard + u"page.done, page, [{\"retcode\":\"1\"}])"_s);
    EXPECT_EQ(RiskPageReader::scriptCall(u"fn"_s, QJsonValue(u"1);alert(2"_s)),
              guard + u"fn, undefined, [\"1);alert(2\"])"_s);
    EXPECT_EQ(RiskPageReader::scriptCall(u"fn"_s, QJsonValue(u"</script>\"\\"_s)),
              guard + u"fn, undefined, [\"</script>\\\"\\\\\"])"_s);
}

} // namespace riskpagereadertest
