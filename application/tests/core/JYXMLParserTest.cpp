#include "Trade/JYXMLParser.h"

#include "Platform/Gb18030Codec.h"
#include "Trade/JYXMLParserDelegate.h"

#include "QStringPrinting.h"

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

TEST(JYXMLParser, AParserWithoutDelegateReportsNothing)
{
    JYXMLParser parser(nullptr);
    parser.xmlParserWithData("<r a=\"1\"/>");
    EXPECT_EQ(parser.xmlDic().value("r").toList().size(), 1);
    parser.xmlParserWithData("<r");
}
