#include "util/xml/tldomparser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempTree.h"
#include "mem/TLAllocator.h"
#include "util/TLCodePage.h"
#include "util/xml/xmldom.h"

using namespace pendrel;
using testsupport::TempTree;

namespace {

std::string Str(const CString& text) { return std::string(text.c_str(), text.size()); }

// The children of an element, one "kind[data]" each, joined by spaces.
std::string Describe(TLXmlNode* element) {
  std::string out;
  for (TLXmlNode* node = element->firstChild(); node != nullptr; node = node->nextSibling()) {
    if (!out.empty()) out += ' ';
    switch (node->nodeType()) {
      case TLXML_TEXT_NODE:
        out += "text[" + Str(node->nodeValue()) + "]";
        EXPECT_EQ(static_cast<TLXmlText*>(node)->IsHtmlEncode(), 1);
        break;
      case TLXML_COMMENT_NODE:
        out += "comment[" + Str(node->nodeValue()) + "]";
        break;
      default:
        out += "element[" + Str(node->nodeName()) + "]";
        break;
    }
  }
  return out;
}

bool ParseText(CTLDOMParser& parser, const std::string& text, unsigned int options = 0) {
  EXPECT_TRUE(parser.CreateMM());
  parser.SetOption(options);
  return parser.Parse(text.data(), static_cast<int>(text.size()), true);
}

// Counts the pieces handed to expat.
class CountingParser : public CTLDOMParser {
 public:
  CountingParser() : CTLDOMParser(0) {}
  bool Parse(const char* text, int length, bool final) override {
    ++calls;
    lastWasFinal = final;
    return CTLDOMParser::Parse(text, length, final);
  }
  int calls = 0;
  bool lastWasFinal = false;
};

std::string FileOfLength(std::size_t length) {
  const std::string head = "<a>";
  const std::string tail = "</a>";
  return head + std::string(length - head.size() - tail.size(), 'x') + tail;
}

}  // namespace

TEST(CTLDOMParser, TextRules) {
  struct Case {
    const char* xml;
    unsigned int options;
    const char* children;
  };
  const Case cases[] = {
      {"<a>  hello</a>", 0, "text[hello]"},
      {"<a>  hello</a>", 1, "text[  hello]"},
      {"<a>   </a>", 0, ""},
      {"<a>   </a>", 1, "text[   ]"},
      // Line breaks and references inside a text are kept.
      {"<a>one\ntwo</a>", 0, "text[one\ntwo]"},
      {"<a>one\ntwo</a>", 1, "text[one\ntwo]"},
      {"<a>x &amp; y</a>", 0, "text[x & y]"},
      {"<a>x &amp; y</a>", 1, "text[x & y]"},
      {"<a>a&#032;b&#10;c</a>", 0, "text[a b\nc]"},
      {"<a><![CDATA[<b> &lt;]]></a>", 0, "text[<b> &lt;]"},
      {"<a><![CDATA[  x]]></a>", 0, "text[  x]"},
      {"<a>x<!--c-->y</a>", 0, "text[xy] comment[c]"},
      // Indentation between elements disappears.
      {"<a>\n  <b/>\n  tail\n</a>", 0, "element[b] text[tail\n]"},
      {"<a>\n  <b/>\n</a>", 1, "text[\n  ] element[b] text[\n]"},
  };
  for (const Case& c : cases) {
    CTLDOMParser parser(0);
    ASSERT_TRUE(ParseText(parser, c.xml, c.options)) << c.xml;
    TLXmlElement* root = parser.GetDocument()->documentElement();
    ASSERT_NE(root, nullptr) << c.xml;
    EXPECT_EQ(Describe(root), c.children) << c.xml << " option " << c.options;
  }
}

TEST(CTLDOMParser, KeepsAttributesInDocumentOrder) {
  CTLDOMParser parser(0);
  ASSERT_TRUE(ParseText(parser, "<a z='1' y=\"&lt;&#9;&quot;\" x='a&#032;b'><b/></a>"));
  TLXmlElement* root = parser.GetDocument()->documentElement();
  TLXmlNodeList* attributes = root->getAttributes();
  ASSERT_EQ(attributes->length(), 3);
  EXPECT_EQ(Str(static_cast<TLXmlAttr*>(attributes->item(0))->name()), "z");
  EXPECT_EQ(Str(static_cast<TLXmlAttr*>(attributes->item(2))->name()), "x");
  EXPECT_EQ(Str(root->getAttribute("y")), "<\t\"");
  EXPECT_EQ(Str(root->getAttribute("x")), "a b");
  EXPECT_EQ(Describe(root), "element[b]");
}

TEST(CTLDOMParser, RecordsTheDeclaration) {
  CTLDOMParser parser(0);
  ASSERT_TRUE(ParseText(parser, "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"));
  EXPECT_EQ(Str(parser.GetDocument()->xmlVersion()), "1.0");
  EXPECT_EQ(Str(parser.GetDocument()->xmlEncoding()), "utf-8");
  EXPECT_TRUE(parser.GetDocument()->xmlStandalone()) << "a missing standalone reads true";

  ASSERT_TRUE(ParseText(parser, "<?xml version='1.0' standalone='no'?><a/>"));
  EXPECT_EQ(Str(parser.GetDocument()->xmlEncoding()), "utf-8");
  EXPECT_FALSE(parser.GetDocument()->xmlStandalone());

  ASSERT_TRUE(ParseText(parser, "<!--before--><a/>"));
  EXPECT_EQ(Str(parser.GetDocument()->xmlVersion()), "");
  EXPECT_EQ(Str(parser.GetDocument()->xmlEncoding()), "");
  EXPECT_EQ(Describe(parser.GetDocument()), "comment[before] element[a]");
}

TEST(CTLDOMParser, ConvertsIntoItsCodePage) {
  const std::string utf8 = "<a n=\"\xE4\xB8\xAD\">\xE4\xB8\xAD\xE6\x96\x87</a>";
  CTLDOMParser local(0);
  ASSERT_TRUE(ParseText(local, utf8));
  TLXmlElement* root = local.GetDocument()->documentElement();
  EXPECT_EQ(Str(root->getAttribute("n")), "\xD6\xD0");
  EXPECT_EQ(Describe(root), "text[\xD6\xD0\xCE\xC4]");

  CTLDOMParser unchanged(CPS_UTF8);
  ASSERT_TRUE(ParseText(unchanged, utf8));
  EXPECT_EQ(Describe(unchanged.GetDocument()->documentElement()), "text[\xE4\xB8\xAD\xE6\x96\x87]");
}

TEST(CTLDOMParser, ReadsAGbkFileThroughTheTwoByteRule) {
  TempTree tree;
  ASSERT_TRUE(tree.MakeFile("gbk.xml",
                            "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n"
                            "<config_root><key name=\"\xD6\xD0\">\xD6\xD0\xCE\xC4 x</key></config_root>\r\n"));
  CTLDOMParser local(0);
  ASSERT_TRUE(local.CreateMM());
  ASSERT_TRUE(local.ParseFile(tree.Path("gbk.xml").c_str()));
  TLXmlDocument* doc = local.GetDocument();
  EXPECT_EQ(Str(doc->xmlEncoding()), "GBK");
  TLXmlElement* key = doc->getFirstElementByTagName("key");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(Str(key->getAttribute("name")), "\xD6\xD0");
  EXPECT_EQ(Describe(key), "text[\xD6\xD0\xCE\xC4 x]");

  CTLDOMParser utf8(CPS_UTF8);
  ASSERT_TRUE(utf8.CreateMM());
  ASSERT_TRUE(utf8.ParseFile(tree.Path("gbk.xml").c_str()));
  EXPECT_EQ(Str(utf8.GetDocument()->getFirstElementByTagName("key")->getAttribute("name")), "\xE4\xB8\xAD");
}

TEST(CTLDOMParser, ParsesFilesInPiecesOf4096Bytes) {
  struct Case {
    std::size_t length;
    int calls;
  };
  const Case cases[] = {{100, 1}, {4095, 1}, {4096, 2}, {4097, 2}, {8192, 3}};
  TempTree tree;
  for (const Case& c : cases) {
    ASSERT_TRUE(tree.MakeFile("f.xml", FileOfLength(c.length)));
    CountingParser parser;
    ASSERT_TRUE(parser.CreateMM());
    EXPECT_TRUE(parser.ParseFile(tree.Path("f.xml").c_str())) << c.length;
    EXPECT_EQ(parser.calls, c.calls) << c.length;
    EXPECT_TRUE(parser.lastWasFinal);
    EXPECT_EQ(parser.GetDocument()->documentElement()->textContent().GetLength(),
              static_cast<int>(c.length - 7));
  }
}

TEST(CTLDOMParser, RefusesMalformedInput) {
  const char* const cases[] = {
      "",
      "<a>",
      "<a><b></a>",
      "<a>&bogus;</a>",
      "<a>&#0;</a>",
      "<a>&#x110000;</a>",
      "<a x='1' x='2'/>",
      "<a/><b/>",
      "<a>\xFF\xFE</a>",
      "<?xml version='1.0' encoding='GBK'?><a>\x81<</a>",
      "<?xml version='1.0' encoding='GBK'?><a>\x81",
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a>&e;&undeclared;</a>",
  };
  for (const char* xml : cases) {
    CTLDOMParser parser(0);
    EXPECT_FALSE(ParseText(parser, xml)) << xml;
  }
}

TEST(CTLDOMParser, RefusesTruncatedAndMissingFiles) {
  TempTree tree;
  const std::string whole = "<?xml version=\"1.0\" encoding=\"GBK\"?><r>" + std::string(5000, 'y') + "<k n='v'/></r>";
  ASSERT_TRUE(tree.MakeFile("cut.xml", whole.substr(0, whole.size() - 9)));
  CTLDOMParser parser(0);
  ASSERT_TRUE(parser.CreateMM());
  EXPECT_FALSE(parser.ParseFile(tree.Path("cut.xml").c_str()));
  ASSERT_TRUE(parser.CreateMM());
  EXPECT_FALSE(parser.ParseFile(tree.Path("missing.xml").c_str()));
  ASSERT_TRUE(parser.CreateMM());
  EXPECT_FALSE(parser.ParseFile(tree.root().c_str())) << "a folder";
}

TEST(CTLDOMParser, EachCreateStartsAFreshDocument) {
  CTLDOMParser parser(0);
  EXPECT_EQ(parser.GetDocument(), nullptr);
  ASSERT_TRUE(ParseText(parser, "<first/>"));
  ASSERT_TRUE(ParseText(parser, "<second/>"));
  EXPECT_EQ(Str(parser.GetDocument()->documentElement()->tagName()), "second");
  parser.DestroyDocument();
  EXPECT_EQ(parser.GetDocument(), nullptr);
}

TEST(ReplaceHtmlSpec, DecodesNumbersAndTheNamedEntities) {
  struct Case {
    const char* token;
    std::string text;
  };
  const Case cases[] = {
      {"#x41", std::string(1, '\0')}, {"#65", "A"},     {"#321", "A"},   {"#032", " "},
      {"amp", "&"},                   {"quot", "\""},   {"lt", "<"},     {"gt", ">"},
      {"apos", "&apos;"},             {"#", "&#;"},     {"AMP", "&AMP;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(__private::ReplaceHtmlSpec()(c.token)), c.text) << c.token;
}

TEST(TL_FillParamString, ReplacesCompletePairsOnly) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a &amp; b", "a & b"},
      {"&lt;x&gt;", "<x>"},
      {"&amp b", "&amp b"},
      {"x &lt; y & z", "x < y & z"},
      {"&;", "&;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Str(TL_FillParamString(c.text, "&;", __private::ReplaceHtmlSpec())), c.filled) << c.text;
}

TEST(ACP_MAP, MarksHighBytesAsTwoByteLeads) {
  EXPECT_EQ(ACP_MAP[0], 0);
  EXPECT_EQ(ACP_MAP[static_cast<unsigned char>('<')], '<');
  EXPECT_EQ(ACP_MAP[0x7F], 0x7F);
  EXPECT_EQ(ACP_MAP[0x80], -2);
  EXPECT_EQ(ACP_MAP[0xFF], -2);
}

namespace {

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  for (int i = 0; i < depth; ++i) text += "</e>";
  return text;
}

int DepthOf(const TLXmlDocument* document) {
  int depth = 0;
  for (TLXmlNode* node = document->documentElement(); node != nullptr; node = node->firstChild()) ++depth;
  return depth;
}

unsigned long PoolBytesRequested() {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
  pendrel::TL_GetOperationInfo(allocations, releases, requested, released);
  return requested;
}

}  // namespace

TEST(CTLDOMParser, NestingPastTheDepthLimitFailsAfterTheLimitsNodes) {
  CTLDOMParser parser(CPS_UTF8);
  const std::string hostile = Nested(100000);
  const unsigned long before = PoolBytesRequested();
  EXPECT_FALSE(ParseText(parser, hostile));
  ASSERT_NE(parser.GetDocument(), nullptr);
  EXPECT_EQ(DepthOf(parser.GetDocument()), CTLDOMParser::kMaxDepth);
  // Nodes for the limit's depth and expat's copy of the text, not a node per level.
  EXPECT_LT(PoolBytesRequested() - before, 2 * hostile.size() + 256 * 1024);
  EXPECT_TRUE(ParseText(parser, Nested(CTLDOMParser::kMaxDepth)));
  EXPECT_EQ(DepthOf(parser.GetDocument()), CTLDOMParser::kMaxDepth);
  EXPECT_TRUE(ParseText(parser, "<a><b/></a>"));
  EXPECT_EQ(DepthOf(parser.GetDocument()), 2);
}
