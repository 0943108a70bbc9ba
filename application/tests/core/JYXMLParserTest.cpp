#include "Trade/JYXMLParser.h"

#include "Platform/Gb18030Codec.h"
#include "Trade/JYXMLParserDelegate.h"

#include "QStringPrinting.h"
#include "support/ForkRunner.h"
#include "support/ResidentPeakMeter.h"

#include <gtest/gtest.h>

#include <QVariantList>

#include <optional>

namespace {

const QString BankName = QStringLiteral("浦发银行");

struct ParserReport : JYXMLParserDelegate
{
    void xmlParserSuccess(const QVariantMap& xmlDic) override
    {
        ++reports;
        dictionary = xmlDic;
    }
    void xmlParserFailureMsg(const QString& text) override
    {
        ++reports;
        message = text;
    }

    int reports = 0;
    std::optional<QVariantMap> dictionary;
    QString message;
};

ParserReport reportOf(const QByteArray& data)
{
    ParserReport outcome;
    JYXMLParser(&outcome).xmlParserWithData(data);
    EXPECT_EQ(outcome.reports, 1);
    return outcome;
}

QByteArray gbkBytes(const QString& text)
{
    return Gb18030Codec::encode(text);
}

QVariantMap attributeMap(std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto& [name, value] : pairs)
        map.insert(name, value);
    return map;
}

} // namespace

TEST(JYXMLParser, ReplyDeclaredInAChineseCodePageIsRedeclaredAsUtf8)
{
    const QString body = QStringLiteral("<r><stock name=\"%1\"/></r>").arg(BankName);
    const struct
    {
        QByteArray declaration;
        QByteArray redeclared;
    } cases[] = {
        {R"(<?xml version="1.0" encoding="GB2312"?>)", R"(<?xml version="1.0" encoding="UTF-8"?>)"},
        {R"(<?xml version="1.0" encoding="gbk" standalone="yes"?>)", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"},
        {R"(<?xml version='1.0' encoding='GB18030'?>)", R"(<?xml version='1.0' encoding='UTF-8'?>)"},
    };
    for (const auto& [declaration, redeclared] : cases) {
        EXPECT_EQ(JYXMLParser::transCodingXMLData(declaration + gbkBytes(body)), redeclared + body.toUtf8())
            << declaration.constData();
    }
}

TEST(JYXMLParser, OtherRepliesKeepTheirBytes)
{
    const QByteArray utf8Body = QStringLiteral("<r><stock name=\"%1\"/></r>").arg(BankName).toUtf8();
    const QByteArray cases[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)" + utf8Body,
        // A lower-case declaration of UTF-8 is UTF-8 too: read as GBK it would come out garbled.
        R"(<?xml version="1.0" encoding="utf-8"?>)" + utf8Body,
        utf8Body,
        R"(<?xml version="1.0"?>)" + utf8Body,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>",
        // Does not decode as GB18030 either: left for the parser to refuse.
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"\x81\x20\"/>",
        "<r a=\"\xff\xfe\"/>",
        QByteArray(),
    };
    for (const QByteArray& data : cases)
        EXPECT_EQ(JYXMLParser::transCodingXMLData(data), data) << data.constData();
}

TEST(JYXMLParser, UndeclaredGbkIsReadAsGbk)
{
    const QString body = QStringLiteral("<r><stock name=\"%1\"/></r>").arg(BankName);
    EXPECT_EQ(JYXMLParser::transCodingXMLData(gbkBytes(body)), body.toUtf8());
    EXPECT_EQ(JYXMLParser::transCodingXMLData(R"(<?xml version="1.0"?>)" + gbkBytes(body)),
              QByteArray(R"(<?xml version="1.0"?>)") + body.toUtf8());
}

TEST(JYXMLParser, OnlyTheDeclarationIsRewritten)
{
    const QString body = QStringLiteral("<r note='encoding=\"GB2312\"' name=\"%1\"/>").arg(BankName);
    EXPECT_EQ(JYXMLParser::transCodingXMLData(R"(<?xml version="1.0" encoding="GB2312"?>)" + gbkBytes(body)),
              R"(<?xml version="1.0" encoding="UTF-8"?>)" + body.toUtf8());
}

TEST(JYXMLParser, GbkReplyKeepsItsChineseValues)
{
    const ParserReport outcome = reportOf(R"(<?xml version="1.0" encoding="GB2312"?>)"
                                   + gbkBytes(QStringLiteral("<list><broker name=\"%1\" id=\"7\"/></list>").arg(BankName)));
    ASSERT_TRUE(outcome.dictionary);
    EXPECT_EQ(*outcome.dictionary,
              (QVariantMap{{"broker", QVariantList{attributeMap({{"name", BankName}, {"id", "7"}})}}}));
}

TEST(JYXMLParser, ElementsOfOneNameGatherInDocumentOrderAtAnyDepth)
{
    const ParserReport outcome = reportOf(R"(<root><item n="1"><item n="2"><item n="3"/></item></item>)"
                                   R"(<group><item n="4"/></group><item n="5"/></root>)");
    ASSERT_TRUE(outcome.dictionary);
    const QVariantList items = outcome.dictionary->value("item").toList();
    QStringList order;
    for (const QVariant& item : items)
        order << item.toMap().value("n").toString();
    EXPECT_EQ(order, QStringList({"1", "2", "3", "4", "5"}));
}

TEST(JYXMLParser, ElementsWithoutAttributesAndTextAreLeftOut)
{
    const ParserReport outcome = reportOf(R"(<ret><list>text<row a="1">more</row><empty></empty></list><x:tag x:k="v"/></ret>)");
    ASSERT_TRUE(outcome.dictionary);
    EXPECT_EQ(*outcome.dictionary, (QVariantMap{{"row", QVariantList{attributeMap({{"a", "1"}})}},
                                                {"x:tag", QVariantList{attributeMap({{"x:k", "v"}})}}}));
}

TEST(JYXMLParser, BadRepliesGetTheirMessage)
{
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), JYXMLParser::NoDataMessage},
        {"<ret><row a=\"1\"></ret>", JYXMLParser::ParseErrorMessage},
        {"<ret a=\"1\">", JYXMLParser::ParseErrorMessage},
        {"not xml", JYXMLParser::ParseErrorMessage},
        {"<?xml version=\"1.0\"?>", JYXMLParser::ParseErrorMessage},
        {"<r a=\"1\" a=\"2\"/>", JYXMLParser::ParseErrorMessage},
        // Entities could blow a small reply up: a document type declaration is refused.
        {"<!DOCTYPE r [<!ENTITY e \"xxxxxxxx\">]><r a=\"&e;&e;\"/>", JYXMLParser::ParseErrorMessage},
    };
    for (const auto& [data, message] : cases) {
        const ParserReport outcome = reportOf(data);
        EXPECT_FALSE(outcome.dictionary) << data.constData();
        EXPECT_EQ(outcome.message, message) << data.constData();
    }
    EXPECT_EQ(JYXMLParser::NoDataMessage, QStringLiteral("XML数据源为空"));
    EXPECT_EQ(JYXMLParser::ParseErrorMessage, QStringLiteral("XML解析出错"));
}

// An element of count attributes a0, a1, ... with empty values.
QByteArray crowdedElement(int count)
{
    QByteArray element = "<r";
    for (int i = 0; i < count; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    return element + "/>";
}

// Qt's reader checks each attribute against the earlier ones of its element: 100,000 attributes
// (1 MB) took it half a minute. Such an element is refused before the reader sees it; an "=" in
// a value, a comment, a character data section or a processing instruction counts for none.
TEST(JYXMLParser, AnElementOfTooManyAttributesIsRefusedBeforeItIsRead)
{
    const QByteArray quotedEquals = "<r a=\"" + QByteArray(1000, '=') + "\" b='==' c=\"'=\"/>";
    const QByteArray skippedEquals = "<?pi " + QByteArray(1000, '=') + "?><r a=\"1\"><!-- " + QByteArray(1000, '=')
                                     + " --><![CDATA[" + QByteArray(1000, '=') + "]]></r>";
    const struct
    {
        QByteArray reply;
        int attributes;  // -1: refused
    } cases[] = {
        {crowdedElement(100000), -1},
        {crowdedElement(JYXMLParser::MaxAttributesPerElement + 1), -1},
        {"<list>" + crowdedElement(1) + crowdedElement(JYXMLParser::MaxAttributesPerElement + 1) + "</list>", -1},
        {crowdedElement(JYXMLParser::MaxAttributesPerElement), JYXMLParser::MaxAttributesPerElement},
        {quotedEquals, 3},
        {skippedEquals, 1},
    };
    for (const auto& [reply, attributes] : cases) {
        SCOPED_TRACE(reply.left(60).constData());
        const ParserReport outcome = reportOf(reply);
        if (attributes < 0) {
            EXPECT_FALSE(outcome.dictionary);
            EXPECT_EQ(outcome.message, JYXMLParser::ParseErrorMessage);
            continue;
        }
        ASSERT_TRUE(outcome.dictionary);
        EXPECT_EQ(outcome.dictionary->value("r").toList().value(0).toMap().size(), attributes);
    }
}

namespace {

constexpr qsizetype ReplyCap = 4 * 1024 * 1024;

// Copies of piece up to the reply cap, between head and tail.
QByteArray filled(const QByteArray& head, const QByteArray& piece, const QByteArray& tail)
{
    QByteArray reply = head;
    reply.reserve(ReplyCap);
    while (reply.size() + piece.size() + tail.size() <= ReplyCap)
        reply += piece;
    return reply + tail;
}

QByteArray nested(int depth)
{
    return QByteArray("<a n=\"1\">").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// Items as the broker service lists branches, a dozen attributes each, then more.
QByteArray brokerItems(int count, const QByteArray& more)
{
    QByteArray items = "<ret>";
    for (int i = 0; i < count; ++i) {
        items += "<item yybrid=\"" + QByteArray::number(i) + "\" qsid=\"" + QByteArray::number(i % 300)
                 + "\" yyb_name=\"Branch " + QByteArray::number(i)
                 + "\" yyb_area=\"sh\" yybfunc=\"1\" authmode=\"0\" config_url=\"\" wt_version=\"3\" auth_type=\"0\""
                   " account_type=\"Z\" zjzh=\"\" qs_name=\"Q\"/>";
    }
    return items + more + "</ret>";
}

} // namespace

// Replies the 4 MiB cap lets through once cost far more than their bytes: 1.4 million unclosed
// elements took 272 MB, elements of 256 attributes filling the cap seconds. Each is refused
// before Qt's reader sees it at a few times its size, or read within a few times the cap; a good
// reply reads after it. Run in a child each, so the peak is this reply's alone.
TEST(JYXMLParser, RepliesWithinTheCapAreRefusedOrReadAtAFewTimesTheirSize)
{
    const struct
    {
        const char* what;
        QByteArray reply;
        qsizetype elements;  // -1: refused
    } cases[] = {
        {"unclosed elements to the cap", filled({}, "<a>", {}), -1},
        {"elements one deeper than the foundation's reader takes",
         nested(JYXMLMarkupCheck::MaxElementDepth + 1), -1},
        {"elements as deep as the foundation's reader takes", nested(JYXMLMarkupCheck::MaxElementDepth),
         JYXMLMarkupCheck::MaxElementDepth},
        {"elements of 256 attributes to the cap",
         filled("<list>", crowdedElement(JYXMLParser::MaxAttributesPerElement), "</list>"), -1},
        // 5,461 items of 12 attributes and one element of 5 or 4.
        {"one attribute more than a reply holds", brokerItems(5461, R"(<r a="1" b="2" c="3" d="4" e="5"/>)"), -1},
        {"as many attributes as a reply holds", brokerItems(5461, R"(<r a="1" b="2" c="3" d="4"/>)"), 5461},
    };
    for (const auto& [what, reply, elements] : cases) {
        SCOPED_TRACE(what);
        ASSERT_LE(reply.size(), ReplyCap);
        const testsupport::ChildResult child = testsupport::RunInChild([&reply, elements] {
            const testsupport::ResidentPeakMeter meter;
            ParserReport outcome;
            JYXMLParser(&outcome).xmlParserWithData(reply);
            // A refusal costs the reply's check and its text decoded once; a reply read costs
            // its dictionaries, bounded by the attributes a reply may hold.
            const qsizetype bound = elements < 0 ? 3 * reply.size() + (2 << 20) : 4 * ReplyCap;
            if (!meter.Within(bound))
                return 1;
            const bool refused = outcome.message == JYXMLParser::ParseErrorMessage && !outcome.dictionary;
            const qsizetype read = outcome.dictionary ? outcome.dictionary->first().toList().size() : -1;
            if (elements < 0 ? !refused : read != elements)
                return 2;
            JYXMLParser(&outcome).xmlParserWithData(R"(<ret><item name="good"/></ret>)");
            return outcome.dictionary && outcome.dictionary->value("item").toList().size() == 1 ? 0 : 3;
        });
        EXPECT_EQ(child.ExitCode(), 0) << "1: peak past its bound, 2: wrong outcome, 3: no good reply after";
    }
}

TEST(JYXMLParser, AParserWithoutDelegateReportsNothing)
{
    JYXMLParser parser(nullptr);
    parser.xmlParserWithData("<r a=\"1\"/>");
    EXPECT_EQ(parser.xmlDic().value("r").toList().size(), 1);
    parser.xmlParserWithData("<r");
}
