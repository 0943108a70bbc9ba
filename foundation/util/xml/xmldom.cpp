/*
 * Implements the document model declared in xmldom.h. Nodes and lists come from the pool. A child
 * list keeps its vector of pointers and the nodes' sibling pointers in the same order, and the
 * owning node sets the parent pointer only after its list has taken the child. Searches walk the
 * tree in document order. Transforms and subtree deletion walk it without recursion, along the
 * sibling and parent links. An element keeps its attributes twice: an owning list in creation
 * order, and a hash map from name to attribute that serves as the lookup index. The document also
 * tracks which of its children is the single root element.
 */
#include "util/xml/xmldom.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace pendrel {

namespace {

// Raw bytes from the pool allocator. The matching operator delete overloads return them through
// TL_Deallocate with a size of 0.
void* PoolNew(std::size_t size) { return tlallocator<char>().allocate(size); }

}  // namespace

// ---- TLXmlNode

const CString TLXmlNode::m_nullString;

void* TLXmlNode::operator new(std::size_t size) { return PoolNew(size); }

void TLXmlNode::operator delete(void* node) { TL_Deallocate(node, 0); }

TLXmlNode::~TLXmlNode() = default;

TLXmlNode* TLXmlNode::selectSingleNode(TLXmlBaseXPathExpression* expression) {
  // The base version tests only this node. Nodes that hold children override it to search their
  // subtree as well.
  return expression->MatchXPath(this) ? this : nullptr;
}

int TLXmlNode::transformNode(TLXmlBaseXSLTProcessor* processor) {
  processor->EnterTransform(this);
  return processor->LeaveTransform(this);
}

TLXmlNodeList* TLXmlNode::selectNodes(TLXmlBaseXPathExpression* expression, TLXmlNodeList* list) {
  if (expression->MatchXPath(this)) list->append(this);
  return list;
}

void TLXmlNode::Delete() {
  // A node freed while still listed would leave its list pointing at freed memory.
  if (m_pParentNode != nullptr) {
    m_pParentNode->removeChild(this);
  } else if (nodeType() == TLXML_ATTRIBUTE_NODE) {
    // A detached attribute is taken out of its owner element first. The element's owning attribute
    // list would otherwise free it a second time. The map lookup makes sure it is this very
    // attribute that is registered under the name.
    auto* attr = static_cast<TLXmlAttr*>(this);
    TLXmlElement* owner = attr->ownerElement();
    if (owner != nullptr && owner->getAttributeNode(attr->name()) == attr) owner->removeAttribute(attr->name());
  }
  delete this;
}

// ---- TLXmlNodeList

void* TLXmlNodeList::operator new(std::size_t size) { return PoolNew(size); }

void TLXmlNodeList::operator delete(void* list) { TL_Deallocate(list, 0); }

TLXmlNodeList::~TLXmlNodeList() {
  // A search-result list was built with the flag off, so deleting it frees only the pointers,
  // never the nodes.
  if (m_bDestroy) DeleteChilren();
}

TLXmlNode* TLXmlNodeList::item(int index) const {
  if (index < 0 || index >= length()) return nullptr;
  return m_nodes[static_cast<std::size_t>(index)];
}

int TLXmlNodeList::indexOf(const TLXmlNode* node) const {
  if (node == nullptr) return -1;
  const auto at = std::find(m_nodes.begin(), m_nodes.end(), node);
  return at == m_nodes.end() ? -1 : static_cast<int>(at - m_nodes.begin());
}

// Only the pointer is stored and no sibling links are set. A node can therefore appear in any
// number of result lists while it also sits in its one child list.
bool TLXmlNodeList::append(TLXmlNode* node) {
  m_nodes.push_back(node);
  return true;
}

bool TLXmlNodeList::appendChild(TLXmlNode* node) {
  // The tail is read before the push, so it is the previous last node. Example: for [a, b],
  // appending c gives b.next = c, c.prev = b and c.next = null.
  TLXmlNode* last = lastChild();
  m_nodes.push_back(node);
  node->m_pNextSibling = nullptr;
  node->m_pPreviousSibling = last;
  if (last != nullptr) last->m_pNextSibling = node;
  return true;
}

bool TLXmlNodeList::insertBefore(TLXmlNode* node, TLXmlNode* reference) {
  const int at = indexOf(reference);
  if (at < 0) return false;
  m_nodes.insert(m_nodes.begin() + at, node);
  // The neighbour is redirected before reference->m_pPreviousSibling is overwritten. Doing it
  // afterwards would lose the old previous node.
  TLXmlNode* previous = reference->m_pPreviousSibling;
  if (previous != nullptr) previous->m_pNextSibling = node;
  node->m_pPreviousSibling = previous;
  node->m_pNextSibling = reference;
  reference->m_pPreviousSibling = node;
  return true;
}

TLXmlNode* TLXmlNodeList::removeChild(TLXmlNode* node) {
  const int at = indexOf(node);
  if (at < 0) return nullptr;
  m_nodes.erase(m_nodes.begin() + at);
  TLXmlNode* previous = node->m_pPreviousSibling;
  TLXmlNode* next = node->m_pNextSibling;
  if (previous != nullptr) previous->m_pNextSibling = next;
  if (next != nullptr) next->m_pPreviousSibling = previous;
  node->m_pPreviousSibling = nullptr;
  node->m_pNextSibling = nullptr;
  return node;
}

TLXmlNode* TLXmlNodeList::replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode) {
  const int at = indexOf(oldNode);
  if (at < 0) return nullptr;
  m_nodes[static_cast<std::size_t>(at)] = newNode;
  // newNode's own previous sibling pointers are overwritten without being checked. Callers pass a
  // detached node.
  newNode->m_pPreviousSibling = oldNode->m_pPreviousSibling;
  newNode->m_pNextSibling = oldNode->m_pNextSibling;
  if (newNode->m_pPreviousSibling != nullptr) newNode->m_pPreviousSibling->m_pNextSibling = newNode;
  if (newNode->m_pNextSibling != nullptr) newNode->m_pNextSibling->m_pPreviousSibling = newNode;
  oldNode->m_pPreviousSibling = nullptr;
  oldNode->m_pNextSibling = nullptr;
  return oldNode;
}

TLXmlNodeList* TLXmlNodeList::selectNodes(TLXmlBaseXPathExpression* expression, TLXmlNodeList* list) {
  // Document order: each node is tested before its descendants. The call goes through the virtual
  // selectNodes, so every tree level adds one call level.
  for (TLXmlNode* node : m_nodes) node->selectNodes(expression, list);
  return list;
}

TLXmlNode* TLXmlNodeList::selectSingleNode(TLXmlBaseXPathExpression* expression) {
  for (TLXmlNode* node : m_nodes) {
    // The first match in document order ends the search.
    if (TLXmlNode* found = node->selectSingleNode(expression)) return found;
  }
  return nullptr;
}

int TLXmlNodeList::transformNode(TLXmlBaseXSLTProcessor* processor) {
  int result = 0;
  // Only the last node's result survives. An empty list gives 0.
  for (TLXmlNode* node : m_nodes) result = node->transformNode(processor);
  return result;
}

void TLXmlNodeList::DeleteChilren() {
  std::vector<TLXmlNode*, tlallocator<TLXmlNode*>> nodes;
  // The list is emptied before any node is freed, so it never holds a pointer to freed memory. A
  // second call finds nothing to delete.
  nodes.swap(m_nodes);
  for (TLXmlNode* node : nodes) delete node;
}

// ---- TLXmlSupportChildrenNode

TLXmlSupportChildrenNode::~TLXmlSupportChildrenNode() {
  // The subtree is freed first, without recursion, so the owning list deleted next is already
  // empty. A non-owning list is skipped there and frees nothing.
  FreeDescendants();
  delete m_pChildNodes;
}

TLXmlNodeList* TLXmlSupportChildrenNode::OwnedChildren(TLXmlNode* node) {
  const int type = node->nodeType();
  if (type != TLXML_ELEMENT_NODE && type != TLXML_DOCUMENT_NODE) return nullptr;
  TLXmlNodeList* children = static_cast<TLXmlSupportChildrenNode*>(node)->m_pChildNodes;
  // A list without the destroy flag, or an empty one, counts as no children, so the walk treats
  // the node as a leaf.
  return children != nullptr && children->m_bDestroy && !children->m_nodes.empty() ? children : nullptr;
}

// Trace for A with children [B, C], where C has child D. From A it goes down to C and then D. D is
// a leaf, so it is popped from C's list and deleted. C's list is now empty, so C is popped from
// A's list and deleted. B follows the same way. When A's list is empty the walk is back at this
// node and stops.
void TLXmlSupportChildrenNode::FreeDescendants() {
  TLXmlNode* node = this;
  for (;;) {
    if (TLXmlNodeList* children = OwnedChildren(node)) {
      TLXmlNode* last = children->m_nodes.back();
      // The way back up, whatever the list's owner recorded.
      last->m_pParentNode = node;
      node = last;
      continue;
    }
    if (node == this) return;
    auto* parent = static_cast<TLXmlSupportChildrenNode*>(node->m_pParentNode);
    // The pop comes before the delete. The parent's list then never points at the freed node, and
    // the next look at the parent finds its next-to-last child.
    parent->m_pChildNodes->m_nodes.pop_back();
    delete node;
    node = parent;
  }
}

TLXmlNode* TLXmlSupportChildrenNode::firstChild() const {
  return m_pChildNodes != nullptr ? m_pChildNodes->firstChild() : nullptr;
}

TLXmlNode* TLXmlSupportChildrenNode::lastChild() const {
  return m_pChildNodes != nullptr ? m_pChildNodes->lastChild() : nullptr;
}

bool TLXmlSupportChildrenNode::hasChildNodes() const {
  return m_pChildNodes != nullptr && m_pChildNodes->length() > 0;
}

TLXmlNodeList* TLXmlSupportChildrenNode::GetChildNodes(bool create) {
  // A list created here owns the children it receives.
  if (m_pChildNodes == nullptr && create) m_pChildNodes = new TLXmlNodeList(true);
  return m_pChildNodes;
}

bool TLXmlSupportChildrenNode::CanAdopt(const TLXmlNode* node) const {
  if (node == nullptr || node->m_pOwnerDocument != m_pOwnerDocument) return false;
  // A node with a parent must be detached with removeChild first. A document can never be a child.
  if (node->m_pParentNode != nullptr || node->nodeType() == TLXML_DOCUMENT_NODE) return false;
  if (node == this) return false;
  // Only a node with children can be an ancestor; a new node has none, so building a tree stays
  // linear in its depth.
  if (!node->hasChildNodes()) return true;
  // The walk goes from this node up to the top. Finding node on the way means the node is an
  // ancestor, and adopting it would make a cycle.
  for (const TLXmlNode* up = this; up != nullptr; up = up->m_pParentNode) {
    if (up == node) return false;
  }
  return true;
}

bool TLXmlSupportChildrenNode::appendChild(TLXmlNode* node) {
  if (!CanAdopt(node)) return false;
  GetChildNodes(true)->appendChild(node);
  // The parent pointer is set only after the list has linked the node.
  node->m_pParentNode = this;
  return true;
}

bool TLXmlSupportChildrenNode::insertBefore(TLXmlNode* node, TLXmlNode* reference) {
  if (!CanAdopt(node)) return false;
  // False when reference is not a child here. The node then stays detached.
  if (!GetChildNodes(true)->insertBefore(node, reference)) return false;
  node->m_pParentNode = this;
  return true;
}

TLXmlNode* TLXmlSupportChildrenNode::removeChild(TLXmlNode* node) {
  // Null when there is no list or node is not in it. The parent pointer is then left alone.
  if (m_pChildNodes == nullptr || m_pChildNodes->removeChild(node) == nullptr) return nullptr;
  node->m_pParentNode = nullptr;
  return node;
}

TLXmlNode* TLXmlSupportChildrenNode::replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode) {
  if (!CanAdopt(newNode) || m_pChildNodes == nullptr) return nullptr;
  // Null when oldNode is not a child. newNode then stays detached, even though CanAdopt accepted
  // it.
  if (m_pChildNodes->replaceChild(newNode, oldNode) == nullptr) return nullptr;
  newNode->m_pParentNode = this;
  oldNode->m_pParentNode = nullptr;
  return oldNode;
}

TLXmlNodeList* TLXmlSupportChildrenNode::selectNodes(TLXmlBaseXPathExpression* expression) {
  // The list does not own its nodes. The caller frees it with Delete.
  return selectNodes(expression, new TLXmlNodeList(false));
}

TLXmlNodeList* TLXmlSupportChildrenNode::selectNodes(TLXmlBaseXPathExpression* expression,
                                                     TLXmlNodeList* list) {
  // This node is tested before its children, which keeps document order.
  TLXmlNode::selectNodes(expression, list);
  if (m_pChildNodes != nullptr) m_pChildNodes->selectNodes(expression, list);
  return list;
}

TLXmlNode* TLXmlSupportChildrenNode::selectSingleNode(TLXmlBaseXPathExpression* expression) {
  // Pre-order search: this node first, then each child's subtree in order.
  if (expression->MatchXPath(this)) return this;
  return m_pChildNodes != nullptr ? m_pChildNodes->selectSingleNode(expression) : nullptr;
}

// Trace for E with children [a, b]: Enter E, Enter a, Leave a, then the step to the next sibling
// b, Enter b, Leave b. b has no next sibling, so the walk climbs to E, calls Leave E and returns
// its result.
int TLXmlSupportChildrenNode::transformNode(TLXmlBaseXSLTProcessor* processor) {
  TLXmlNode* node = this;
  for (;;) {
    processor->EnterTransform(node);
    if (TLXmlNode* child = node->firstChild()) {
      node = child;
      continue;
    }
    for (;;) {
      const int result = processor->LeaveTransform(node);
      // The walk stops at this node before looking at its own siblings, so it never leaves the
      // subtree.
      if (node == this) return result;
      if (TLXmlNode* next = node->nextSibling()) {
        node = next;
        break;
      }
      node = node->parentNode();
    }
  }
}

TLXmlNodeList* TLXmlSupportChildrenNode::removeChildren() {
  TLXmlNodeList* children = m_pChildNodes;
  m_pChildNodes = nullptr;
  if (children != nullptr) {
    // Only the parent pointers are cleared. Sibling links and the destroy flag stay as they were,
    // so deleting the returned list frees the children.
    for (int i = 0; i < children->length(); ++i) children->item(i)->m_pParentNode = nullptr;
  }
  return children;
}

// ---- TLXmlElement

namespace {

struct TextHash {
  std::size_t operator()(const CString& text) const {
    // The hash covers the bytes of the text, so texts that compare equal also hash equal.
    return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
  }
};

}  // namespace

// The map is a name index into the attributes. m_pAttrList owns them.
struct TLXmlElement::AttrMap {
  std::unordered_map<CString, TLXmlAttr*, TextHash, std::equal_to<CString>,
                     tlallocator<std::pair<const CString, TLXmlAttr*>>>
      byName;
};

TLXmlElement::~TLXmlElement() {
  // Deleting the owning list frees the attributes. The map is then only destroyed, never read.
  delete m_pAttrList;
  if (m_pAttrMap != nullptr) {
    m_pAttrMap->~AttrMap();
    TL_Deallocate(m_pAttrMap, 0);
  }
}

bool TLXmlElement::hasAttributes() const { return m_pAttrMap != nullptr && !m_pAttrMap->byName.empty(); }

void TLXmlElement::CreateAttrs() {
  // The map is built with placement new on pool memory, so the destructor calls ~AttrMap and
  // TL_Deallocate by hand.
  if (m_pAttrMap == nullptr) m_pAttrMap = ::new (PoolNew(sizeof(AttrMap))) AttrMap();
  if (m_pAttrList == nullptr) m_pAttrList = new TLXmlNodeList(true);
}

TLXmlAttr* TLXmlElement::getAttributeNode(const char* name) const {
  if (m_pAttrMap == nullptr) return nullptr;
  const auto found = m_pAttrMap->byName.find(CString(name));
  return found == m_pAttrMap->byName.end() ? nullptr : found->second;
}

CString TLXmlElement::getAttribute(const char* name) const {
  const TLXmlAttr* attr = getAttributeNode(name);
  return attr != nullptr ? attr->value() : CString();
}

TLXmlAttr* TLXmlElement::setAttribute(const char* name, const char* value) {
  TLXmlAttr* attr = getAttributeNode(name);
  if (attr == nullptr) {
    CreateAttrs();
    attr = new TLXmlAttr();
    attr->m_pOwnerDocument = m_pOwnerDocument;
    attr->m_pOwnerElement = this;
    attr->m_strName = name;
    m_pAttrList->append(attr);
    // The map key is a copy of the stored name. The list and the map are both updated only for a
    // new name.
    m_pAttrMap->byName[attr->m_strName] = attr;
  }
  // An existing attribute keeps its place. Example: setting a=1, then b=2, then a=3 leaves the
  // list as [a, b] with a equal to 3.
  attr->m_strValue = value;
  return attr;
}

TLXmlAttr* TLXmlElement::removeAttribute(const char* name) {
  TLXmlAttr* attr = getAttributeNode(name);
  if (attr == nullptr) return nullptr;
  // The attribute leaves both the map and the list before it is returned. A later Delete then
  // finds no owner and simply frees it.
  m_pAttrMap->byName.erase(attr->m_strName);
  m_pAttrList->removeChild(attr);
  attr->m_pOwnerElement = nullptr;
  return attr;
}

CString TLXmlElement::textContent() const {
  if (m_pChildNodes == nullptr) return CString();
  TLXmlTextContent collector;
  // Only the children are visited. Text nodes are joined in document order.
  m_pChildNodes->transformNode(&collector);
  return collector.textContent();
}

TLXmlNodeList* TLXmlElement::getElementsByTagName(const char* name) {
  if (m_pChildNodes == nullptr) return nullptr;
  TLXmlCheckTagName match(name);
  // Each child's subtree is searched in order, so the element itself is never tested.
  return m_pChildNodes->selectNodes(&match, new TLXmlNodeList(false));
}

TLXmlElement* TLXmlElement::getFirstElementByTagName(const char* name) {
  if (m_pChildNodes == nullptr) return nullptr;
  TLXmlCheckTagName match(name);
  // The cast holds because TLXmlCheckTagName matches element nodes only.
  return static_cast<TLXmlElement*>(m_pChildNodes->selectSingleNode(&match));
}

CString TLXmlElement::getChildText(const char* name) {
  TLXmlNodeList* matches = getElementsByTagName(name);
  // Without a child list the result is a copy of the shared empty text.
  if (matches == nullptr) return m_nullString;
  CString text;
  for (int i = 0; i < matches->length(); ++i) text += matches->item(i)->textContent();
  // The result list does not own its nodes, so this frees the list alone.
  matches->Delete();
  return text;
}

// ---- TLXmlCharacterData

void TLXmlCharacterData::appendData(const char* text) { m_strData += text; }

// Examples with length 5: offset 2 and count 10 give 3; offset 2 and count -1 give 3; offset 5
// gives 0; offset 6 gives -1.
int TLXmlCharacterData::RangeFrom(int offset, int count) const {
  if (offset < 0 || offset > length()) return -1;
  const int rest = length() - offset;
  return count < 0 || count > rest ? rest : count;
}

bool TLXmlCharacterData::insertData(int offset, const char* text) {
  // A count of 0 only checks the offset. Offset == length is allowed and inserts at the end.
  if (RangeFrom(offset, 0) < 0) return false;
  m_strData.Insert(offset, text);
  return true;
}

bool TLXmlCharacterData::deleteData(int offset, int count) {
  const int cut = RangeFrom(offset, count);
  if (cut < 0) return false;
  m_strData.Delete(offset, cut);
  return true;
}

bool TLXmlCharacterData::replaceData(int offset, int count, const char* text) {
  const int cut = RangeFrom(offset, count);
  if (cut < 0) return false;
  m_strData.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(cut), text);
  return true;
}

// ---- TLXmlDocument

bool TLXmlDocument::RootAllowed(const TLXmlNode* node, const TLXmlNode* replaced) const {
  // Non-element nodes, and null, pass through here. CanAdopt still rejects null.
  if (node == nullptr || node->nodeType() != TLXML_ELEMENT_NODE) return true;
  return m_pDocumentElement == nullptr || m_pDocumentElement == replaced;
}

bool TLXmlDocument::appendChild(TLXmlNode* node) {
  if (!RootAllowed(node, nullptr) || !TLXmlSupportChildrenNode::appendChild(node)) return false;
  // The root is recorded only after the append has succeeded.
  if (node->nodeType() == TLXML_ELEMENT_NODE) m_pDocumentElement = static_cast<TLXmlElement*>(node);
  return true;
}

bool TLXmlDocument::insertBefore(TLXmlNode* node, TLXmlNode* reference) {
  if (!RootAllowed(node, nullptr) || !TLXmlSupportChildrenNode::insertBefore(node, reference)) return false;
  if (node->nodeType() == TLXML_ELEMENT_NODE) m_pDocumentElement = static_cast<TLXmlElement*>(node);
  return true;
}

TLXmlNode* TLXmlDocument::removeChild(TLXmlNode* node) {
  TLXmlNode* removed = TLXmlSupportChildrenNode::removeChild(node);
  if (removed != nullptr && removed == m_pDocumentElement) m_pDocumentElement = nullptr;
  return removed;
}

TLXmlNode* TLXmlDocument::replaceChild(TLXmlNode* newNode, TLXmlNode* oldNode) {
  // The root may only be swapped for another element, so a replace never leaves the document
  // without its root.
  const bool replacesRoot = oldNode != nullptr && oldNode == m_pDocumentElement;
  if (replacesRoot && (newNode == nullptr || newNode->nodeType() != TLXML_ELEMENT_NODE)) return nullptr;
  if (!RootAllowed(newNode, oldNode)) return nullptr;
  TLXmlNode* replaced = TLXmlSupportChildrenNode::replaceChild(newNode, oldNode);
  // newNode is not null here, because a successful replace requires CanAdopt to have passed.
  if (replaced != nullptr && newNode->nodeType() == TLXML_ELEMENT_NODE)
    m_pDocumentElement = static_cast<TLXmlElement*>(newNode);
  return replaced;
}

TLXmlNodeList* TLXmlDocument::removeChildren() {
  // The root pointer is cleared together with the list it sat in.
  m_pDocumentElement = nullptr;
  return TLXmlSupportChildrenNode::removeChildren();
}

// The created nodes only get their owner document. They stay detached until appended; otherwise
// the caller frees them with Delete.
TLXmlElement* TLXmlDocument::createElement(const char* name) { return Adopt(new TLXmlElement(name)); }

TLXmlText* TLXmlDocument::createTextNode(const char* text, long htmlEncode) {
  return Adopt(new TLXmlText(text, htmlEncode));
}

TLXmlCDATASection* TLXmlDocument::createCDATASection(const char* text) {
  return Adopt(new TLXmlCDATASection(text));
}

TLXmlComment* TLXmlDocument::createComment(const char* text) { return Adopt(new TLXmlComment(text)); }

TLXmlProcessingInstruction* TLXmlDocument::createProcessingInstruction(const char* target) {
  return Adopt(new TLXmlProcessingInstruction(target));
}

TLXmlAttr* TLXmlDocument::createAttribute(const char*) { return Adopt(new TLXmlAttr()); }

bool TLXmlDocument::setDocumentElement(TLXmlElement* element) {
  if (m_pDocumentElement != nullptr) return false;
  // appendChild then applies its own checks and records the root.
  return appendChild(element);
}

TLXmlNodeList* TLXmlDocument::getElementsByTagName(const char* name) {
  if (m_pDocumentElement == nullptr) return nullptr;
  TLXmlCheckTagName match(name);
  // The new non-owning list covers the root's subtree, the root included. The caller deletes it.
  return m_pDocumentElement->selectNodes(&match);
}

TLXmlElement* TLXmlDocument::getFirstElementByTagName(const char* name) {
  if (m_pDocumentElement == nullptr) return nullptr;
  TLXmlCheckTagName match(name);
  return static_cast<TLXmlElement*>(m_pDocumentElement->selectSingleNode(&match));
}

// ---- visitors

bool TLXmlCheckTagName::MatchXPath(TLXmlNode* node) {
  // The type test comes first. Text and comment nodes also have names such as "#text", but they
  // can never match.
  return node->nodeType() == TLXML_ELEMENT_NODE && node->nodeName() == m_strTagName;
}

int TLXmlTextContent::EnterTransform(TLXmlNode* node) {
  // Only type 3 counts. CDATA sections report type 4, so they are skipped even though they derive
  // from TLXmlText.
  if (node->nodeType() == TLXML_TEXT_NODE) m_strText += node->nodeValue();
  return 0;
}

}  // namespace pendrel
