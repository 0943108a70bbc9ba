#pragma once
// CTLDOMParser: XML text into the document model (util/xml/xmldom.h) through expat. Names and
// text arrive from expat in UTF-8 and are converted into the code page given to the constructor
// (0: the local code page, GBK), so the whole tree holds text in that code page. Files and
// buffers are parsed in pieces of at most 4096 bytes; expat's memory comes from the pool.
//
// Text rules: leading white space is skipped where a new text node starts (so indentation
// between elements disappears) unless option bit 0 is set; pieces added to an existing text node
// are kept whole. The first piece of a new text node outside CDATA goes through one more entity
// decode (TL_FillParamString with ReplaceHtmlSpec). CDATA content becomes ordinary text nodes.
// The XML declaration and comments are kept; processing instructions and the document type are
// not. Encodings expat does not know are read two bytes per character from 0x80 up (GBK, GB2312,
// Big5) and converted through iconv by name.
//
// The document belongs to the parser: the next CreateMM, DestroyDocument or the destructor frees
// it. A failed parse leaves the nodes built so far.
//
// Elements nest at most kMaxDepth deep (the system's documents are a few levels deep); an element
// deeper than that fails the parse, so hostile nesting costs no more than kMaxDepth nodes.
// Thread safety: none; one thread at a time.

#include "util/mfcport/CString.h"
#include "util/xml/expatimpl.h"

namespace pendrel {

class TLXmlDocument;
class TLXmlSupportChildrenNode;
class TLXmlCharacterData;

// Option bit 0: keep the leading white space of text.
inline constexpr unsigned int TLXML_KEEP_SPACE = 1;

// The byte map handed to expat for encodings it does not know: 0x00-0x7F as themselves, every
// byte from 0x80 up the first of a two-byte character (-2).
extern const int ACP_MAP[256];

namespace __private {

// The text an entity token (without '&' and ';') stands for: "#" and decimal digits give one
// byte (the number modulo 256, no digits 0); amp, quot, lt, gt their character; anything else
// comes back as "&token;".
struct ReplaceHtmlSpec {
  CString operator()(const CString& token) const;
};

// Copies text into result, each complete open...close pair replaced by replace(token).
template <class Functor>
void __FillParamString(const CString& text, char open, char close, Functor& replace, CString& result) {
  int from = 0;
  for (;;) {
    const int start = text.Find(open, from);
    const int end = start < 0 ? -1 : text.Find(close, start + 1);
    if (end < 0) break;
    result.append(text.data() + from, static_cast<std::size_t>(start - from));
    result += replace(CString(text.data() + start + 1, end - start - 1));
    from = end + 1;
  }
  result.append(text.data() + from, text.size() - static_cast<std::size_t>(from));
}

}  // namespace __private

// text with every token between the separator pair (separators[0], separators[1]) replaced by
// the functor's result; an opening separator without a later closing one stays as it is.
template <class Functor>
CString TL_FillParamString(const CString& text, const char* separators, Functor replace) {
  CString result;
  __private::__FillParamString(text, separators[0], separators[1], replace, result);
  return result;
}

class CTLDOMParser;
extern template class CExpatImpl<CTLDOMParser>;

class CTLDOMParser : public CExpatImpl<CTLDOMParser> {
 public:
  static constexpr int kMaxDepth = 256;

  explicit CTLDOMParser(unsigned int codePage);
  ~CTLDOMParser() override;

  // A new empty document and a fresh expat parser on the pool; false when expat fails.
  bool CreateMM(const char* encoding = nullptr, const char* separator = nullptr);
  // The whole file in pieces of 4096 bytes; true when every piece was accepted and a document
  // exists.
  bool ParseFile(const char* path);

  TLXmlDocument* GetDocument() const { return m_pDocument; }
  void DestroyDocument();
  void SetOption(unsigned int options) { m_nOptions = options; }

  // expat's memory suite over the pool.
  static void* Mem_Allocate(std::size_t size);
  static void* Mem_Realloc(void* block, std::size_t size);
  static void Mem_Free(void* block);

  // Callbacks of CExpatImpl.
  void OnXmlDecl(const char* version, const char* encoding, int standalone);
  void OnStartElement(const char* name, const char** attributes);
  void OnEndElement(const char* name);
  void OnCharacterData(const char* text, int length);
  bool OnUnknownEncoding(const char* name, XML_Encoding* info);
  void OnComment(const char* text);
  void OnStartCdataSection() { m_bInCdata = true; }
  void OnEndCdataSection() { m_bInCdata = false; }

 private:
  CString ToCodePage(const char* text, int length) const;
  void StartElement(const char* name, const char** attributes);
  void AddText(const char* text, int length);
  void AddComment(const char* text);
  // Ends the parse after a callback could not build its piece.
  template <class Build>
  void Guarded(Build build);

  static int ConvertForeign(void* encodingName, const char* bytes);

  TLXmlDocument* m_pDocument = nullptr;
  TLXmlSupportChildrenNode* m_pCurrentNode = nullptr;
  TLXmlCharacterData* m_pCurrentText = nullptr;
  unsigned int m_nOptions = 0;
  CString m_strForeignEncoding;
  bool m_bInCdata = false;
  int m_nDepth = 0;
  unsigned int m_nCodePage;
};

}  // namespace pendrel
