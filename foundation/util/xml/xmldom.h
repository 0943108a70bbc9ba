#pragma once
// The XML document model of the libraries: a TLXmlDocument owning a tree of TLXmlNode objects
// (elements, attributes, text, CDATA sections, comments, processing instructions), two visitor
// families (search expressions and tree processors) and the node lists that hold children.
//
// All text is 8-bit text in whatever code page the builder used; the model never converts.
// Names compare exactly. Nodes and lists come from the pool (TL_Allocate).
//
// Ownership: a node sits in at most one child list, and that list owns it. appendChild,
// insertBefore and replaceChild refuse a node that still has a parent, a node of another
// document, a document and an ancestor of the target, so no node is ever owned twice; detach
// with removeChild (which clears the parent) before moving a node. A removed node belongs to the
// caller, who frees it with Delete. Lists returned by searches do not own their nodes.
//
// Failures are values: false or null, the tree unchanged.
// Thread safety: none; a document and its nodes belong to one thread at a time.

#include <cstddef>
#include <vector>

#include "mem/TLAllocator.h"
#include "util/mfcport/CString.h"

namespace pendrel {

class TLXmlDocument;
class TLXmlNodeList;
class TLXmlBaseXPathExpression;
class TLXmlBaseXSLTProcessor;

// Node type codes.
inline constexpr int TLXML_ELEMENT_NODE = 1;
inline constexpr int TLXML_ATTRIBUTE_NODE = 2;
inline constexpr int TLXML_TEXT_NODE = 3;
inline constexpr int TLXML_CDATA_SECTION_NODE = 4;
inline constexpr int TLXML_PROCESSING_INSTRUCTION_NODE = 7;
inline constexpr int TLXML_COMMENT_NODE = 8;
inline constexpr int TLXML_DOCUMENT_NODE = 9;

class TLXmlNode {
 public:
  // One process-wide empty text: nodeValue of a node without a value refers to it.
  static const CString m_nullString;
  // True exactly when text is m_nullString itself (identity, not emptiness).
  static bool IsNullString(const CString& text) { return &text == &m_nullString; }

  static void* operator new(std::size_t size);
  static void operator delete(void* node);

  TLXmlNode() = default;
  TLXmlNode(const TLXmlNode&) = delete;
  TLXmlNode& operator=(const TLXmlNode&) = delete;
  virtual ~TLXmlNode();

  virtual TLXmlNodeList* childNodes() const { return nullptr; }
  virtual TLXmlNode* firstChild() const { return nullptr; }
  virtual TLXmlNode* lastChild() const { return nullptr; }
  virtual CString localName() const { return CString(); }
  virtual CString nodeName() const { return CString(); }
  virtual int nodeType() const { return TLXML_ELEMENT_NODE; }
  virtual const CString& nodeValue() const { return m_nullString; }
  virtual TLXmlDocument* ownerDocument() const { return m_pOwnerDocument; }
  virtual TLXmlNode* parentNode() const { return m_pParentNode; }
  virtual CString textContent() const { return CString(); }
  virtual TLXmlNode* previousSibling() const { return m_pPreviousSibling; }
  virtual TLXmlNode* nextSibling() const { return m_pNextSibling; }
  virtual bool appendChild(TLXmlNode*) { return false; }
  // No class clones or compares: null and false.
  virtual TLXmlNode* cloneNode(bool) const { return nullptr; }
  virtual bool hasAttributes() const { return false; }
  virtual bool hasChildNodes() const { return false; }
  virtual bool insertBefore(TLXmlNode*, TLXmlNode*) { return false; }
  virtual bool isEqualNode(const TLXmlNode*) const { return false; }
  virtual bool isSameNode(const TLXmlNode* node) const { return node == this; }
  virtual TLXmlNode* removeChild(TLXmlNode*) { return nullptr; }
  virtual TLXmlNode* replaceChild(TLXmlNode*, TLXmlNode*) { return nullptr; }
  virtual TLXmlNodeList* selectNodes(TLXmlBaseXPathExpression*) { return nullptr; }
  // This node when the expression matches it, else null.
  virtual TLXmlNode* selectSingleNode(TLXmlBaseXPathExpression* expression);
  // The processor's EnterTransform and LeaveTransform on this node; the latter's result.
  virtual int transformNode(TLXmlBaseXSLTProcessor* processor);
  // Appends this node to list when the expression matches it; returns list.
  virtual TLXmlNodeList* selectNodes(TLXmlBaseXPathExpression* expression, TLXmlNodeList* list);

  // Frees the node and everything it owns. A node still in a child list is removed first.
  void Delete();

 protected:
  friend class TLXmlNodeList;
  friend class TLXmlSupportChildrenNode;
  friend class TLXmlDocument;
  friend class TLXmlElement;

  TLXmlDocument* m_pOwnerDocument = nullptr;
  TLXmlNode* m_pParentNode = nullptr;
  TLXmlNode* m_pPreviousSibling = nullptr;
  TLXmlNode* m_pNextSibling = nullptr;
};

// A list of node pointers. With the destroy flag (the default) it owns its nodes and deletes
// them with itself. The child operations keep the sibling pointers in list order; append only
// adds the pointer (search results).
class TLXmlNodeList {
 public:
  static void* operator new(std::size_t size);
  static void operator delete(void* list);

  explicit TLXmlNodeList(bool destroy = true) : m_bDestroy(destroy) {}
  TLXmlNodeList(const TLXmlNodeList&) = delete;
  TLXmlNodeList& operator=(const TLXmlNodeList&) = delete;
  virtual ~TLXmlNodeList();

  int length() const { return static_cast<int>(m_nodes.size()); }
  // Null outside the list.
  TLXmlNode* item(int index) const;
  TLXmlNode* operator[](int index) const { return item(index); }
  TLXmlNode* firstChild() const { return m_nodes.empty() ? nullptr : m_nodes.front(); }
  TLXmlNode* lastChild() const { return m_nodes.empty() ? nullptr : m_nodes.back(); }
  int indexOf(const TLXmlNode* node) const;

  bool append(TLXmlNode* node);
  bool appendChild(TLXmlNode* node);
  // False when reference is not in the list.
  bool insertBefore(TLXmlNode* node, TLXmlNode* reference);
  // The node, its sibling pointers cleared; null when it is not in the list.
  TLXmlNode* removeChild(TLXmlNode* node);
  // newNode takes oldNode's place and sibling pointers; oldNode (pointers cleared) or null.
  TLXmlNode* replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode);

  TLXmlNodeList* selectNodes(TLXmlBaseXPathExpression* expression, TLXmlNodeList* list);
  TLXmlNode* selectSingleNode(TLXmlBaseXPathExpression* expression);
  // Each node's transformNode in order; the last result (0 for an empty list).
  int transformNode(TLXmlBaseXSLTProcessor* processor);

  void setDestroyFlag(bool destroy) { m_bDestroy = destroy; }
  void Delete() { delete this; }
  // Deletes every node, whatever the destroy flag, and empties the list.
  void DeleteChilren();

 private:
  friend class TLXmlSupportChildrenNode;

  std::vector<TLXmlNode*, tlallocator<TLXmlNode*>> m_nodes;
  bool m_bDestroy;
};

// A node that can hold children: elements and the document.
class TLXmlSupportChildrenNode : public TLXmlNode {
 public:
  ~TLXmlSupportChildrenNode() override;

  TLXmlNodeList* childNodes() const override { return m_pChildNodes; }
  TLXmlNode* firstChild() const override;
  TLXmlNode* lastChild() const override;
  bool hasChildNodes() const override;
  bool appendChild(TLXmlNode* node) override;
  bool insertBefore(TLXmlNode* node, TLXmlNode* reference) override;
  // The node with its parent and sibling pointers cleared, or null when it is not a child.
  TLXmlNode* removeChild(TLXmlNode* node) override;
  TLXmlNode* replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode) override;
  // A new non-owning list of the matches in this subtree, this node included.
  TLXmlNodeList* selectNodes(TLXmlBaseXPathExpression* expression) override;
  TLXmlNode* selectSingleNode(TLXmlBaseXPathExpression* expression) override;
  // EnterTransform, every child's transformNode, LeaveTransform; the last result. The subtree is
  // walked along its links, so its depth costs no stack.
  int transformNode(TLXmlBaseXSLTProcessor* processor) override;
  TLXmlNodeList* selectNodes(TLXmlBaseXPathExpression* expression, TLXmlNodeList* list) override;
  // Detaches the whole child list and hands it to the caller (null when there is none).
  virtual TLXmlNodeList* removeChildren();

  // The child list; created empty when missing and create is set.
  TLXmlNodeList* GetChildNodes(bool create);

 protected:
  // Whether node may become a child here: same document, no parent, not a document, not this
  // node or one of its ancestors (looked for only when node has children).
  bool CanAdopt(const TLXmlNode* node) const;

  TLXmlNodeList* m_pChildNodes = nullptr;

 private:
  // Deletes the subtree leaf by leaf, climbing back along the parent links, so its depth costs
  // neither stack nor memory.
  void FreeDescendants();
  // node's child list when node owns children there, else null.
  static TLXmlNodeList* OwnedChildren(TLXmlNode* node);
};

class TLXmlAttr;

class TLXmlElement : public TLXmlSupportChildrenNode {
 public:
  explicit TLXmlElement(const CString& tagName) : m_strTagName(tagName) {}
  ~TLXmlElement() override;

  CString nodeName() const override { return m_strTagName; }
  CString textContent() const override;
  bool hasAttributes() const override;

  const CString& tagName() const { return m_strTagName; }
  CString& tagName() { return m_strTagName; }

  TLXmlAttr* getAttributeNode(const char* name) const;
  // The value, or the empty text when the attribute is missing.
  CString getAttribute(const char* name) const;
  bool hasAttribute(const char* name) const { return getAttributeNode(name) != nullptr; }
  // In creation order; null before the first attribute.
  TLXmlNodeList* getAttributes() const { return m_pAttrList; }
  // Creates the attribute at the end of the list when missing, then sets its value.
  TLXmlAttr* setAttribute(const char* name, const char* value);
  // Takes the attribute out of the element and hands it to the caller; null when missing.
  TLXmlAttr* removeAttribute(const char* name);
  void CreateAttrs();

  // Matches below this element in document order (the element itself not tested); null when
  // it has no child list, an empty list when nothing matches. The caller deletes the list.
  TLXmlNodeList* getElementsByTagName(const char* name);
  TLXmlElement* getFirstElementByTagName(const char* name);
  // The textContent of every match, concatenated; empty without a child list.
  CString getChildText(const char* name);

 private:
  struct AttrMap;

  CString m_strTagName;
  AttrMap* m_pAttrMap = nullptr;
  TLXmlNodeList* m_pAttrList = nullptr;
};

class TLXmlAttr : public TLXmlNode {
 public:
  int nodeType() const override { return TLXML_ATTRIBUTE_NODE; }

  CString& name() { return m_strName; }
  const CString& name() const { return m_strName; }
  CString& value() { return m_strValue; }
  const CString& value() const { return m_strValue; }
  TLXmlElement* ownerElement() const { return m_pOwnerElement; }

 private:
  friend class TLXmlElement;

  TLXmlElement* m_pOwnerElement = nullptr;
  CString m_strName;
  CString m_strValue;
};

class TLXmlCharacterData : public TLXmlNode {
 public:
  explicit TLXmlCharacterData(const CString& data) : m_strData(data) {}

  const CString& nodeValue() const override { return m_strData; }

  CString& data() { return m_strData; }
  const CString& data() const { return m_strData; }
  int length() const { return m_strData.GetLength(); }

  void appendData(const char* text);
  // The edits cut count at the end of the data; an offset beyond the end gives false and leaves
  // the data unchanged.
  bool insertData(int offset, const char* text);
  bool deleteData(int offset, int count);
  bool replaceData(int offset, int count, const char* text);

 private:
  // The count cut to the data behind offset; -1 for an offset outside the data.
  int RangeFrom(int offset, int count) const;

  CString m_strData;
};

class TLXmlText : public TLXmlCharacterData {
 public:
  // htmlEncode 1: the writer escapes the text; 0: it writes it as it stands.
  TLXmlText(const CString& data, long htmlEncode) : TLXmlCharacterData(data), m_nHtmlEncode(htmlEncode) {}

  CString nodeName() const override { return "#text"; }
  int nodeType() const override { return TLXML_TEXT_NODE; }
  long IsHtmlEncode() const { return m_nHtmlEncode; }

 private:
  long m_nHtmlEncode;
};

class TLXmlCDATASection : public TLXmlText {
 public:
  explicit TLXmlCDATASection(const CString& data) : TLXmlText(data, 1) {}

  CString nodeName() const override { return "#cdata-section"; }
  int nodeType() const override { return TLXML_CDATA_SECTION_NODE; }
};

class TLXmlComment : public TLXmlCharacterData {
 public:
  explicit TLXmlComment(const CString& data) : TLXmlCharacterData(data) {}

  CString nodeName() const override { return "#comment"; }
  int nodeType() const override { return TLXML_COMMENT_NODE; }
};

class TLXmlProcessingInstruction : public TLXmlNode {
 public:
  explicit TLXmlProcessingInstruction(const CString& target) : m_strTarget(target) {}

  CString nodeName() const override { return m_strTarget; }
  int nodeType() const override { return TLXML_PROCESSING_INSTRUCTION_NODE; }
  const CString& nodeValue() const override { return m_strData; }

  CString& target() { return m_strTarget; }
  CString& data() { return m_strData; }
  const CString& data() const { return m_strData; }

 private:
  CString m_strTarget;
  CString m_strData;
};

class TLXmlDocument : public TLXmlSupportChildrenNode {
 public:
  TLXmlDocument() { m_pOwnerDocument = this; }

  CString nodeName() const override { return "#document"; }
  int nodeType() const override { return TLXML_DOCUMENT_NODE; }
  // An element only while there is no root; it becomes the root.
  bool appendChild(TLXmlNode* node) override;
  bool insertBefore(TLXmlNode* node, TLXmlNode* reference) override;
  // Clears the root when it is the node removed.
  TLXmlNode* removeChild(TLXmlNode* node) override;
  // The root may be replaced by an element only; no second root.
  TLXmlNode* replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode) override;
  TLXmlNodeList* removeChildren() override;

  TLXmlElement* documentElement() const { return m_pDocumentElement; }
  const CString& xmlEncoding() const { return m_strEncoding; }
  const CString& xmlVersion() const { return m_strVersion; }
  bool xmlStandalone() const { return m_bStandalone; }
  void setXMLEncoding(const char* encoding) { m_strEncoding = encoding; }
  void setXMLVersion(const char* version) { m_strVersion = version; }
  void setStandalone(bool standalone) { m_bStandalone = standalone; }

  // New detached nodes of this document.
  TLXmlElement* createElement(const char* name);
  TLXmlText* createTextNode(const char* text, long htmlEncode);
  TLXmlCDATASection* createCDATASection(const char* text);
  TLXmlComment* createComment(const char* text);
  TLXmlProcessingInstruction* createProcessingInstruction(const char* target);
  // An attribute with empty name and value and no owner element (the name is not stored).
  TLXmlAttr* createAttribute(const char* name);

  // False when a root exists or the append fails.
  bool setDocumentElement(TLXmlElement* element);

  // Matches in the root's subtree, the root included; null without a root.
  TLXmlNodeList* getElementsByTagName(const char* name);
  TLXmlElement* getFirstElementByTagName(const char* name);

 private:
  template <class Node>
  Node* Adopt(Node* node) {
    node->m_pOwnerDocument = this;
    return node;
  }
  // Whether an element may take or keep the root's place (replacing replaced, may be null).
  bool RootAllowed(const TLXmlNode* node, const TLXmlNode* replaced) const;

  TLXmlElement* m_pDocumentElement = nullptr;
  CString m_strEncoding;
  CString m_strVersion;
  bool m_bStandalone = false;
};

class TLXmlBaseXPathExpression {
 public:
  virtual bool MatchXPath(TLXmlNode* node) = 0;
  virtual ~TLXmlBaseXPathExpression() = default;
};

// Matches elements whose name equals the tag name exactly.
class TLXmlCheckTagName : public TLXmlBaseXPathExpression {
 public:
  explicit TLXmlCheckTagName(const char* name) : m_strTagName(name) {}
  bool MatchXPath(TLXmlNode* node) override;

 private:
  CString m_strTagName;
};

class TLXmlBaseXSLTProcessor {
 public:
  // Statuses the traversal does not act on.
  virtual int EnterTransform(TLXmlNode* node) = 0;
  virtual int LeaveTransform(TLXmlNode* node) = 0;
  virtual ~TLXmlBaseXSLTProcessor() = default;
};

// Collects the data of every text node it enters (CDATA sections and comments excluded).
class TLXmlTextContent : public TLXmlBaseXSLTProcessor {
 public:
  int EnterTransform(TLXmlNode* node) override;
  int LeaveTransform(TLXmlNode*) override { return 0; }
  const CString& textContent() const { return m_strText; }

 private:
  CString m_strText;
};

}  // namespace pendrel
