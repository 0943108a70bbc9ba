/*
 * Tests the limits that JYXMLMarkupCheck::refuses puts on raw markup: nesting deeper than
 * MaxElementDepth, more attributes in a reply than MaxAttributesPerReply, and any document type
 * declaration. The table checks that markup inside comments, CDATA, processing instructions and
 * quoted values adds no depth. It also checks that unbalanced or cut-off markup is not refused for
 * that reason alone, which leaves such errors to the parser.
 */
#include "Trade/JYXMLMarkupCheck.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// opened(3) gives "<a><a><a>", three elements open at once, and closed(3) gives the three matching
// end tags.
QByteArray opened(int depth)
{
    return QByteArray("<a>").repeated(depth);
}

QByteArray closed(int depth)
{
    return QByteArray("</a>").repeated(depth);
}

} // namespace

// Depth counts the elements open at once: an end tag closes one, an empty-element tag opens
// none, and markup inside comments, character data, processing instructions and quoted values
// is no tag at all.
TEST(JYXMLMarkupCheck, RefusesElementsOpenBeyondTheDepthOnly)
{
    // The cases sit on both sides of the limit: exactly MaxElementDepth passes, and one more is
    // refused whether or not it is ever closed.
    const int deepest = JYXMLMarkupCheck::MaxElementDepth;
    const struct
    {
        const char* what;
        QByteArray markup;
        bool refused;
    } cases[] = {
        {"as deep as allowed", opened(deepest) + closed(deepest), false},
        {"one deeper", opened(deepest + 1) + closed(deepest + 1), true},
        {"one deeper, never closed", opened(deepest + 1), true},
        {"many siblings", "<r>" + QByteArray("<a></a>").repeated(10000) + "</r>", false},
        {"empty elements at the deepest", opened(deepest) + QByteArray("<b/>").repeated(5) + closed(deepest), false},
        {"empty elements with attributes", opened(deepest) + R"(<b v="1" />)" + closed(deepest), false},
        {"tags inside a comment", opened(deepest) + "<!--" + opened(10) + "-->" + closed(deepest), false},
        {"tags inside character data", opened(deepest) + "<![CDATA[" + opened(10) + "]]>" + closed(deepest), false},
        {"tags inside a processing instruction", "<?pi " + opened(deepest + 1) + "?><a/>", false},
        {"a quoted end of tag", opened(deepest - 1) + R"(<a v="/>">)" + closed(deepest), false},
        {"a quoted end of tag one deeper", opened(deepest) + R"(<a v="/>">)" + closed(deepest + 1), true},
        {"end tags before their start", closed(deepest) + opened(deepest) + closed(deepest), false},
        {"a tag cut off", opened(deepest) + "<a b=\"", false},
        {"a document type declaration", "<!DOCTYPE r><r/>", true},
    };
    // Each row's name goes into the failure message, so a failing case can be told apart from the
    // others in the loop.
    for (const auto& [what, markup, refused] : cases)
        EXPECT_EQ(JYXMLMarkupCheck::refuses(markup), refused) << what;
}

TEST(JYXMLMarkupCheck, CountsTheAttributesOfTheWholeReply)
{
    const QByteArray element = R"(<i a="1" b="2" c="3" d="4"/>)";
    // Four attributes per element make elements * 4 equal to MaxAttributesPerReply. This relies on
    // the limit being a multiple of 4, since integer division would otherwise leave room below it
    // and the single extra attribute would not go past it.
    const int elements = JYXMLMarkupCheck::MaxAttributesPerReply / 4;
    EXPECT_FALSE(JYXMLMarkupCheck::refuses("<r>" + element.repeated(elements) + "</r>"));
    EXPECT_TRUE(JYXMLMarkupCheck::refuses("<r>" + element.repeated(elements) + R"(<i e="5"/></r>)"));
    // The limit counts attributes over the whole reply, not per element, and text that merely
    // contains "=" adds nothing to the count.
    EXPECT_FALSE(JYXMLMarkupCheck::refuses("<r>" + element.repeated(elements) + R"(<i>e=5</i></r>)"))
        << "an \"=\" in character data is no attribute";
}
