#include "util/xml/CTLXmlWriter.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <sstream>
#include <string>

#include "util/CTLSmartBuffer.h"
#include "util/TLCodePage.h"
#include "util/xml/CTLXmlSaveToStream.h"
#include "util/xml/TLHtmlEncode.h"
#include "util/xml/TLXmlDOMOutput.h"
#include "util/xml/tldomparser.h"

using namespace pendrel;

namespace {

std::string Str(const CString& text) { return std::string(text.c_str(), text.size()); }

std::string Written(TLXmlNode& node) {
  CTLSmartBuffer buffer;
  TLXmlDOMOutput output(buffer, 0);
  node.transformNode(&output);
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  return std::string(data != nullptr ? data : "", static_cast<std::size_t>(length));
}

struct Doc {
  TLXmlDocument doc;
  TLXmlElement* root;
  explicit Doc(const char* rootName) : root(doc.createElement(rootName)) {
    doc.setXMLVersion("1.0");
    doc.setXMLEncoding("GBK");
    doc.setDocumentElement(root);
  }
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"GBK\"?>";

}  // namespace

TEST(CTLXmlWriter, WritesTheConfigurationExampleByteForByte) {
  Doc d("config_root");
  TLXmlElement* key = d.doc.createElement("key");
  key->setAttribute("name", "a b");
  d.root->appendChild(key);
  EXPECT_EQ(Written(d.doc),
            "<?xml version=\"1.0\" encoding=\"GBK\"?><config_root><key name=\"a&#032;b\"/>\r\n"
            "</config_root>\r\n\r\n");
}

TEST(CTLXmlWriter, MarkupAndLineBreaks) {
  struct Case {
    const char* what;
    void (*build)(Doc&);
    std::string body;
  };
  const Case cases[] = {
      {"text only", [](Doc& d) { d.root->appendChild(d.doc.createTextNode("text", 1)); }, "<a>text</a>\r\n"},
      {"escaped text", [](Doc& d) { d.root->appendChild(d.doc.createTextNode("<x> & y", 1)); },
       "<a>&lt;x&gt;&#032;&amp;&#032;y</a>\r\n"},
      {"raw text", [](Doc& d) { d.root->appendChild(d.doc.createTextNode("<x>", 0)); }, "<a><x></a>\r\n"},
      {"cdata", [](Doc& d) { d.root->appendChild(d.doc.createCDATASection("<b> &")); },
       "<a><![CDATA[<b> &]]></a>\r\n"},
      {"comment", [](Doc& d) { d.root->appendChild(d.doc.createComment(" c ")); }, "<a><!-- c -->\r\n</a>\r\n"},
      {"instruction",
       [](Doc& d) {
         TLXmlProcessingInstruction* pi = d.doc.createProcessingInstruction("t");
         pi->data() = "d";
         d.root->appendChild(pi);
         d.root->appendChild(d.doc.createTextNode("after", 1));
       },
       "<a>\r\n<?t d?>after</a>\r\n"},
      {"nested",
       [](Doc& d) {
         TLXmlElement* b = d.doc.createElement("b");
         d.root->appendChild(b);
         b->appendChild(d.doc.createElement("c"));
       },
       "<a><b><c/>\r\n</b>\r\n</a>\r\n"},
      {"attributes",
       [](Doc& d) {
         d.root->setAttribute("q", "\"<&>'\t\xD6\xD0");
         d.root->setAttribute("e", "");
       },
       "<a q=\"&quot;&lt;&amp;&gt;'&#009;\xD6\xD0\" e=\"\"/>\r\n"},
  };
  for (const Case& c : cases) {
    Doc d("a");
    c.build(d);
    EXPECT_EQ(Written(d.doc), kDeclaration + c.body + "\r\n") << c.what;
  }
}

TEST(CTLXmlWriter, ADocumentWithoutDeclarationWritesEmptyFields) {
  TLXmlDocument doc;
  doc.setDocumentElement(doc.createElement("r"));
  EXPECT_EQ(Written(doc), "<?xml version=\"\" encoding=\"\"?><r/>\r\n\r\n");
}

TEST(CTLXmlWriter, WhatItWritesParsesBackEqual) {
  Doc d("config_root");
  TLXmlElement* key = d.doc.createElement("key");
  const char* awkward = " lead \"quoted\" <tag> & 'apos' tab\there\r\nnext \xD6\xD0";
  key->setAttribute("name", awkward);
  d.root->appendChild(key);
  key->appendChild(d.doc.createTextNode("x & y < z", 1));
  const std::string xml = Written(d.doc);

  CTLDOMParser parser(0);
  ASSERT_TRUE(parser.CreateMM());
  ASSERT_TRUE(parser.Parse(xml.data(), static_cast<int>(xml.size()), true)) << xml;
  TLXmlElement* back = parser.GetDocument()->getFirstElementByTagName("key");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Str(back->getAttribute("name")), awkward);
  EXPECT_EQ(Str(back->textContent()), "x & y < z");
  EXPECT_EQ(Str(parser.GetDocument()->xmlEncoding()), "GBK");
}

TEST(TLXmlDOMOutput, WritesUtf16WhenTheDocumentSaysSo) {
  TLXmlDocument doc;
  doc.setXMLVersion("1.0");
  doc.setXMLEncoding("utf-16");
  TLXmlElement* root = doc.createElement("a");
  root->setAttribute("n", "\xD6\xD0");
  doc.setDocumentElement(root);
  const std::string bytes = Written(doc);

  const tlwstring expected = TL_MultiStringToWideString(
      "<?xml version=\"1.0\" encoding=\"utf-16\"?><a n=\"\xD6\xD0\"/>\r\n\r\n", -1, CPS_ACP);
  ASSERT_EQ(bytes.size(), expected.size() * 2);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * i]), expected[i] & 0xFF) << i;
    EXPECT_EQ(static_cast<unsigned char>(bytes[2 * i + 1]), expected[i] >> 8) << i;
  }

  CTLDOMParser parser(0);
  ASSERT_TRUE(parser.CreateMM());
  ASSERT_TRUE(parser.Parse(bytes.data(), static_cast<int>(bytes.size()), true));
  EXPECT_EQ(Str(parser.GetDocument()->documentElement()->getAttribute("n")), "\xD6\xD0");
}

TEST(TLXmlDOMOutput, WideTextIsConvertedOutsideUtf16) {
  CTLSmartBuffer buffer;
  TLXmlDOMOutput output(buffer, CPS_UTF8);
  const unsigned short wide[] = {'a', 0x4E2D, 0};
  output.WriteString(wide);
  int length = 0;
  const char* data = buffer.GetDataBuffer(length);
  EXPECT_EQ(std::string(data, static_cast<std::size_t>(length)), "a\xE4\xB8\xAD");
}

TEST(CTLXmlSaveToStream, WritesWhatTheBufferOutputWrites) {
  Doc d("a");
  d.root->setAttribute("k", "v w");
  d.root->appendChild(d.doc.createComment("c"));
  std::ostringstream stream;
  CTLXmlSaveToStream output(stream, 0);
  d.doc.transformNode(&output);
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(stream.str(), Written(d.doc));

  output.WriteString(static_cast<const char*>(nullptr));
  EXPECT_TRUE(stream.bad());
}

TEST(TL_HtmlEncode, EscapesMarkupAndControlBytes) {
  struct Case {
    const char* text;
    int flags;
    const char* encoded;
  };
  const Case cases[] = {
      {"a b", 1, "a&#032;b"},
      {"\"'", 1, "&quot;'"},
      {"\"'", 0, "\"'"},
      {"\"'", 2, "\"&#039;"},
      {"<&>", 0, "&lt;&amp;&gt;"},
      {"\t\n\r\x01\x1F\x7F", 1, "&#009;&#010;&#013;&#001;&#031;&#127;"},
      {"\xD6\xD0\x80\xFF", 1, "\xD6\xD0\x80\xFF"},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Str(TL_HtmlEncode(c.text, c.flags)), c.encoded) << c.text;
  EXPECT_EQ(Str(TL_HtmlEncode(nullptr, 1)), "");
}

namespace {

// Runs work on a thread with a 256 KB stack, where recursion per level of a deep tree would not
// fit; false when the thread could not be started.
bool RunOnSmallStack(std::function<void()> work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  const auto run = [](void* job) -> void* {
    (*static_cast<std::function<void()>*>(job))();
    return nullptr;
  };
  const bool started = pthread_create(&thread, &attributes, run, &work) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace

TEST(TLXmlDOMOutput, WritesAndFreesATreeDeeperThanTheStackWouldHold) {
  constexpr int kLevels = 50000;
  int written = -1;
  ASSERT_TRUE(RunOnSmallStack([&] {
    auto* doc = new TLXmlDocument();
    TLXmlElement* root = doc->createElement("e");
    doc->setDocumentElement(root);
    TLXmlElement* deepest = root;
    for (int i = 1; i < kLevels; ++i) {
      TLXmlElement* child = doc->createElement("e");
      if (!deepest->appendChild(child)) return;
      deepest = child;
    }
    CTLSmartBuffer buffer;
    TLXmlDOMOutput output(buffer, 0);
    root->transformNode(&output);
    buffer.GetDataBuffer(written);
    delete doc;
  }));
  const std::size_t perParent = std::string("<e>").size() + std::string("</e>\r\n").size();
  EXPECT_EQ(static_cast<std::size_t>(written), (kLevels - 1) * perParent + std::string("<e/>\r\n").size());
}
