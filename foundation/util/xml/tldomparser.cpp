/*
 * Builds a DOM tree from XML with an expat parser whose memory comes from the process pool.
 * CreateMM replaces any earlier document, makes it the current node and creates the parser;
 * ParseFile then feeds a file in 4096-byte chunks. Callbacks convert UTF-8 to the chosen code
 * page. A start tag appends an element and descends, an end tag climbs back, and text joins the
 * current text node. Any exception while building becomes Abort.
 */
#include "util/xml/tldomparser.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "file/CTLFileObj.h"
#include "mem/TLAllocator.h"
#include "util/TLCodePage.h"
#include "util/strutil/TLCharTables.h"
#include "util/xml/xmldom.h"

namespace pendrel {

namespace {

constexpr int kChunkSize = 4096;
constexpr unsigned int kOpenDiskForReading = TL_FILE_DISK | TL_FILE_READONLY;

const XML_Memory_Handling_Suite kPoolMemory = {&CTLDOMParser::Mem_Allocate, &CTLDOMParser::Mem_Realloc,
                                               &CTLDOMParser::Mem_Free};

// The C library's white space, tested on 0x01-0x7F only.
bool IsLeadingSpace(char c) {
  // Bytes 0x80 and up are never stripped, so multibyte text keeps its first byte.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x01 && byte <= 0x7F && std::isspace(byte) != 0;
}

}  // namespace

// This is expat's byte map: 0x00-0x7F stand for themselves, and -2 marks every higher byte as the
// lead of a two-byte sequence that ConvertForeign decodes.
const int ACP_MAP[256] = {
#define ROW(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12, b + 13, b + 14, b + 15
    ROW(0x00), ROW(0x10), ROW(0x20), ROW(0x30), ROW(0x40), ROW(0x50), ROW(0x60), ROW(0x70),
#undef ROW
#define ROW -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2, -2
    ROW, ROW, ROW, ROW, ROW, ROW, ROW, ROW,
#undef ROW
};

CString __private::ReplaceHtmlSpec::operator()(const CString& token) const {
  // A numeric reference keeps only a low byte. Digits are read up to the first non-digit and
  // reduced mod 256 at each step, so '#300' yields 44, a comma.
  if (token.GetLength() > 1 && token[0] == '#') {
    unsigned int value = 0;
    for (int i = 1; i < token.GetLength() && std::isdigit(static_cast<unsigned char>(token[i])) != 0; ++i)
      value = (value * 10 + static_cast<unsigned int>(token[i] - '0')) % 256;
    const char byte = static_cast<char>(value);
    return CString(&byte, 1);
  }
  if (token == "amp" || token == "quot" || token == "lt" || token == "gt")
    return __get_html_spec_char(token);
  return "&" + token + ";";
}

// ---- memory

void* CTLDOMParser::Mem_Allocate(std::size_t size) {
  // Sizes of 0x80000000 and up get null, which expat treats as running out of memory.
  return size >= 0x80000000u ? nullptr : TL_Allocate(static_cast<unsigned int>(size));
}

void* CTLDOMParser::Mem_Realloc(void* block, std::size_t size) {
  if (size >= 0x80000000u) return nullptr;
  // The pool's size 0 would release the block; expat expects a block back.
  return TL_Reallocate(block, size == 0 ? 1 : static_cast<unsigned int>(size));
}

void CTLDOMParser::Mem_Free(void* block) {
  if (block != nullptr) TL_Deallocate(block, 0);
}

// ---- life cycle

CTLDOMParser::CTLDOMParser(unsigned int codePage) : m_nCodePage(codePage) {}

CTLDOMParser::~CTLDOMParser() { DestroyDocument(); }

void CTLDOMParser::DestroyDocument() {
  delete m_pDocument;
  m_pDocument = nullptr;
  m_pCurrentNode = nullptr;
  m_pCurrentText = nullptr;
  m_nDepth = 0;
}

bool CTLDOMParser::CreateMM(const char* encoding, const char* separator) {
  DestroyDocument();
  m_bInCdata = false;
  try {
    m_pDocument = new TLXmlDocument();
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_pCurrentNode = m_pDocument;
  return Create(encoding, &kPoolMemory, separator);
}

bool CTLDOMParser::ParseFile(const char* path) {
  CTLFileObj file;
  if (file.Open(path, kOpenDiskForReading) != 0) return false;
  char chunk[kChunkSize];
  for (;;) {
    const int got = file.Read(chunk, kChunkSize);
    if (got < 0) return false;
    // A short read marks the last chunk. A file of exactly 8192 bytes reads 4096, 4096 and then 0,
    // and that 0 is parsed as an empty final chunk.
    const bool final = got < kChunkSize;
    if (!Parse(chunk, got, final)) return false;
    if (final) return m_pDocument != nullptr;
  }
}

// ---- callbacks

template <class Build>
void CTLDOMParser::Guarded(Build build) {
  try {
    // Exceptions never leave a callback, where they would unwind through expat's C frames.
    build();
  } catch (...) {
    Abort();
  }
}

CString CTLDOMParser::ToCodePage(const char* text, int length) const {
  // A length of -1 means the text is NUL-terminated; a UTF-8 code page copies the bytes unchanged.
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (m_nCodePage == CPS_UTF8) return CString(text, length);
  return TL_MultiStringToMultiString(text, length, CPS_UTF8, m_nCodePage);
}

void CTLDOMParser::OnXmlDecl(const char* version, const char* encoding, int standalone) {
  Guarded([&] {
    m_pDocument->setXMLVersion(version != nullptr ? version : "1.0");
    m_pDocument->setXMLEncoding(encoding != nullptr ? encoding : "utf-8");
    m_pDocument->setStandalone(standalone != 0);
  });
}

void CTLDOMParser::OnStartElement(const char* name, const char** attributes) {
  Guarded([&] { StartElement(name, attributes); });
}

void CTLDOMParser::StartElement(const char* name, const char** attributes) {
  if (m_nDepth >= kMaxDepth) {
    Abort();
    return;
  }
  TLXmlElement* element = m_pDocument->createElement(ToCodePage(name, -1));
  for (const char** pair = attributes; pair[0] != nullptr; pair += 2)
    element->setAttribute(ToCodePage(pair[0], -1), ToCodePage(pair[1], -1));
  // The tree did not take the element, so it is freed here.
  if (!m_pCurrentNode->appendChild(element)) {
    delete element;
    Abort();
    return;
  }
  m_pCurrentNode = element;
  m_pCurrentText = nullptr;
  ++m_nDepth;
}

void CTLDOMParser::OnEndElement(const char*) {
  auto* parent = static_cast<TLXmlSupportChildrenNode*>(m_pCurrentNode->parentNode());
  // Only a node with a parent climbs, so current node and depth stay at the document.
  if (parent != nullptr) {
    m_pCurrentNode = parent;
    --m_nDepth;
  }
  m_pCurrentText = nullptr;
}

void CTLDOMParser::OnCharacterData(const char* text, int length) {
  Guarded([&] { AddText(text, length); });
}

void CTLDOMParser::AddText(const char* text, int length) {
  // Only a new text node loses its leading white space, so line breaks and references inside a
  // text survive.
  if (m_pCurrentText == nullptr && !m_bInCdata && (m_nOptions & TLXML_KEEP_SPACE) == 0) {
    while (length > 0 && IsLeadingSpace(*text)) {
      ++text;
      --length;
    }
  }
  // A first piece that is all white space adds nothing and leaves no text node, so the next piece
  // is stripped too. A line break and two spaces before abc start a node with abc, while a line
  // break in a later piece is kept.
  if (length == 0) return;
  CString piece = ToCodePage(text, length);
  if (m_pCurrentText != nullptr) {
    // Later pieces are appended as converted. Reference replacement runs only on the piece that
    // creates the node, and never inside CDATA.
    m_pCurrentText->data() += piece;
    return;
  }
  if (!m_bInCdata)
    piece = TL_FillParamString(piece, __private::__get_html_sep_tok(__private::Type2Type<char>()),
                               __private::ReplaceHtmlSpec());
  TLXmlText* node = m_pDocument->createTextNode(piece, 1);
  m_pCurrentNode->appendChild(node);
  m_pCurrentText = node;
}

void CTLDOMParser::OnComment(const char* text) {
  Guarded([&] { AddComment(text); });
}

void CTLDOMParser::AddComment(const char* text) {
  // A comment does not end the current text node, so text after it still joins that node.
  m_pCurrentNode->appendChild(m_pDocument->createComment(ToCodePage(text, -1)));
}

bool CTLDOMParser::OnUnknownEncoding(const char* name, XML_Encoding* info) {
  try {
    m_strForeignEncoding = name;
  } catch (...) {
    return false;
  }
  for (int i = 0; i < 256; ++i) info->map[i] = ACP_MAP[i];
  info->convert = &ConvertForeign;
  info->release = nullptr;
  // expat keeps a pointer into m_strForeignEncoding, which must stay unchanged while this encoding
  // is in use. release is null, so nothing is freed.
  info->data = const_cast<char*>(m_strForeignEncoding.c_str());
  return true;
}

int CTLDOMParser::ConvertForeign(void* encodingName, const char* bytes) {
  // Every non-ASCII byte was mapped as a two-byte lead, so exactly two bytes are converted and
  // only the first UTF-16 unit is used.
  const tlwstring wide = TL_MultiStringToWideString(bytes, 2, static_cast<const char*>(encodingName));
  if (wide.empty()) return -1;
  const unsigned int unit = wide[0];
  // expat takes -1 as "not a character". A two-byte character is never ASCII: that would be a
  // broken lead byte dropped by the conversion. A lone surrogate is no character either.
  if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF)) return -1;
  return static_cast<int>(unit);
}

}  // namespace pendrel
