/*
 * Exercises the DOM's tree rules. A document takes at most one element root, and nodes from
 * another document, nodes that still have a parent and moves that would form cycles are refused.
 * Insert, remove, replace and Delete must keep parent links, sibling links and the child list in
 * agreement. Further tests cover tag-name search, text collection, attribute order, node types and
 * names, and the bounds on character-data edits. Tree makes a document with a root element, and
 * Add appends a new element, expecting success. Each test calls Delete on the nodes it leaves
 * detached.
 */
#include "util/xml/xmldom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pendrel;

namespace {

// size() is used rather than strlen, so embedded bytes survive the comparison.
std::string Str(const CString& text) { return std::string(text.c_str(), text.size()); }

// The names of the children walked forward by nextSibling and backward by previousSibling, each
// checked against the list's own order.
void ExpectSiblingsMatchList(TLXmlSupportChildrenNode* parent) {
  TLXmlNodeList* list = parent->childNodes();
  // An ASSERT failure in this void helper returns from the helper only, not from the calling test.
  ASSERT_NE(list, nullptr);
  std::vector<TLXmlNode*> forward;
  for (TLXmlNode* node = parent->firstChild(); node != nullptr; node = node->nextSibling()) {
    forward.push_back(node);
    EXPECT_EQ(node->parentNode(), parent);
  }
  std::vector<TLXmlNode*> backward;
  for (TLXmlNode* node = parent->lastChild(); node != nullptr; node = node->previousSibling())
    backward.insert(backward.begin(), node);
  // Both walks are checked against the list length, so a sibling chain that ends too early or runs
  // too long fails here before any item is compared.
  ASSERT_EQ(forward.size(), static_cast<std::size_t>(list->length()));
  for (int i = 0; i < list->length(); ++i) EXPECT_EQ(forward[i], list->item(i)) << "forward at " << i;
  EXPECT_EQ(backward, forward);
}

// Each name is followed by a space, so three children give "a b c " with a trailing space.
std::string Names(TLXmlNodeList* list) {
  std::string names;
  for (int i = 0; i < list->length(); ++i) names += Str(list->item(i)->nodeName()) + " ";
  return names;
}

struct Tree {
  TLXmlDocument doc;
  // doc is declared before root, so it is constructed first and can create root.
  TLXmlElement* root = doc.createElement("root");
  Tree() { EXPECT_TRUE(doc.setDocumentElement(root)); }
  TLXmlElement* Add(TLXmlSupportChildrenNode* parent, const char* name) {
    TLXmlElement* element = doc.createElement(name);
    EXPECT_TRUE(parent->appendChild(element));
    return element;
  }
};

}  // namespace

TEST(TLXmlDocument, RefusesNodesOfAnotherDocumentAndASecondRoot) {
  Tree tree;
  TLXmlDocument other;
  TLXmlElement* foreign = other.createElement("foreign");
  // foreign belongs to the other document and is refused. Neither tree changes, and foreign stays
  // detached until the test deletes it.
  EXPECT_FALSE(tree.root->appendChild(foreign));
  EXPECT_FALSE(tree.root->hasChildNodes());
  EXPECT_EQ(foreign->parentNode(), nullptr);
  foreign->Delete();

  TLXmlElement* second = tree.doc.createElement("second");
  // Once a root is set, neither appendChild nor setDocumentElement accepts a second element.
  EXPECT_FALSE(tree.doc.appendChild(second));
  EXPECT_FALSE(tree.doc.setDocumentElement(second));
  EXPECT_EQ(tree.doc.documentElement(), tree.root);

  TLXmlComment* comment = tree.doc.createComment("after");
  EXPECT_TRUE(tree.doc.appendChild(comment));
  TLXmlProcessingInstruction* instruction = tree.doc.createProcessingInstruction("pi");
  // Non-element nodes may sit on either side of the root, giving the order pi, root, comment.
  EXPECT_TRUE(tree.doc.insertBefore(instruction, tree.root));
  EXPECT_FALSE(tree.doc.insertBefore(second, tree.root)) << "no second root by insertion either";
  EXPECT_EQ(Names(tree.doc.childNodes()), "pi root #comment ");
  ExpectSiblingsMatchList(&tree.doc);

  TLXmlComment* loose = tree.doc.createComment("loose");
  // Replacing the root with a non-element returns null and leaves the tree unchanged.
  EXPECT_EQ(tree.doc.replaceChild(loose, tree.root), nullptr) << "the root is replaced by an element only";
  loose->Delete();
  EXPECT_EQ(tree.doc.replaceChild(second, tree.root), tree.root);
  EXPECT_EQ(tree.doc.documentElement(), second);
  // replaceChild hands back the old root, detached. The test deletes it and points tree.root at
  // second so the fixture stays consistent.
  tree.root->Delete();
  tree.root = second;
}

TEST(TLXmlDocument, RemovingTheRootClearsItAndLetsANewOneIn) {
  Tree tree;
  // Removing the root clears documentElement, which lets setDocumentElement accept a new element.
  EXPECT_EQ(tree.doc.removeChild(tree.root), tree.root);
  EXPECT_EQ(tree.doc.documentElement(), nullptr);
  EXPECT_EQ(tree.root->parentNode(), nullptr);
  TLXmlElement* next = tree.doc.createElement("next");
  EXPECT_TRUE(tree.doc.setDocumentElement(next));
  tree.root->Delete();

  // removeChildren detaches every child, clears the root and returns a new list that the caller
  // deletes; here the list holds only next.
  TLXmlNodeList* children = tree.doc.removeChildren();
  ASSERT_NE(children, nullptr);
  EXPECT_EQ(tree.doc.documentElement(), nullptr);
  EXPECT_FALSE(tree.doc.hasChildNodes());
  EXPECT_EQ(children->item(0), next);
  EXPECT_EQ(next->parentNode(), nullptr);
  children->Delete();
}

TEST(TLXmlSupportChildrenNode, InsertBeforeKeepsSiblingsInListOrder) {
  Tree tree;
  TLXmlElement* b = tree.Add(tree.root, "b");
  TLXmlElement* d = tree.Add(tree.root, "d");
  TLXmlElement* a = tree.doc.createElement("a");
  TLXmlElement* c = tree.doc.createElement("c");
  TLXmlElement* stranger = tree.doc.createElement("stranger");
  // A reference node that is not a child, or a null reference, is refused, and a stays detached.
  EXPECT_FALSE(tree.root->insertBefore(a, stranger));
  EXPECT_FALSE(tree.root->insertBefore(a, nullptr));
  EXPECT_EQ(a->parentNode(), nullptr);
  EXPECT_TRUE(tree.root->insertBefore(a, b));
  EXPECT_TRUE(tree.root->insertBefore(c, d));
  EXPECT_EQ(Names(tree.root->childNodes()), "a b c d ");
  ExpectSiblingsMatchList(tree.root);

  EXPECT_EQ(tree.root->removeChild(c), c);
  // A removed node loses both sibling links, and a second removal returns null.
  EXPECT_EQ(c->previousSibling(), nullptr);
  EXPECT_EQ(c->nextSibling(), nullptr);
  EXPECT_EQ(tree.root->removeChild(c), nullptr) << "no longer a child";
  ExpectSiblingsMatchList(tree.root);
  c->Delete();
  stranger->Delete();
}

// A node in two child lists would be deleted twice.
TEST(TLXmlSupportChildrenNode, RefusesANodeThatStillHasAParent) {
  Tree tree;
  TLXmlElement* first = tree.Add(tree.root, "first");
  TLXmlElement* second = tree.Add(tree.root, "second");
  TLXmlElement* moved = tree.Add(first, "moved");
  TLXmlElement* spare = tree.doc.createElement("spare");

  // moved still has first as its parent, so appendChild, insertBefore and replaceChild all refuse
  // it, under any parent.
  EXPECT_FALSE(second->appendChild(moved));
  EXPECT_FALSE(tree.root->insertBefore(moved, first));
  EXPECT_EQ(second->replaceChild(moved, spare), nullptr);
  EXPECT_FALSE(second->hasChildNodes());
  EXPECT_EQ(moved->parentNode(), first);

  ASSERT_EQ(first->removeChild(moved), moved);
  EXPECT_TRUE(second->appendChild(moved)) << "a detached node may move";
  EXPECT_EQ(moved->parentNode(), second);
  spare->Delete();
}

TEST(TLXmlSupportChildrenNode, RefusesCycles) {
  Tree tree;
  TLXmlElement* child = tree.Add(tree.root, "child");
  ASSERT_EQ(tree.doc.removeChild(tree.root), tree.root);
  // With root detached, child sits below root, so putting root under child would close a loop.
  // Putting root under itself, or the document under root, is refused as well.
  EXPECT_FALSE(child->appendChild(tree.root)) << "an ancestor below itself";
  EXPECT_FALSE(tree.root->appendChild(tree.root));
  EXPECT_FALSE(tree.root->appendChild(&tree.doc));
  EXPECT_TRUE(tree.doc.setDocumentElement(tree.root));
}

TEST(TLXmlSupportChildrenNode, ReplaceChildRelinksNeighbours) {
  Tree tree;
  TLXmlElement* a = tree.Add(tree.root, "a");
  TLXmlElement* old = tree.Add(tree.root, "old");
  TLXmlElement* c = tree.Add(tree.root, "c");
  tree.Add(old, "inner");
  TLXmlElement* fresh = tree.doc.createElement("new");

  TLXmlElement* stranger = tree.doc.createElement("stranger");
  EXPECT_EQ(tree.root->replaceChild(fresh, stranger), nullptr);
  stranger->Delete();
  // The new node takes the old node's place between a and c, and the old node is returned with its
  // parent and sibling links cleared.
  ASSERT_EQ(tree.root->replaceChild(fresh, old), old);
  EXPECT_EQ(a->nextSibling(), fresh);
  EXPECT_EQ(c->previousSibling(), fresh);
  EXPECT_EQ(fresh->previousSibling(), a);
  EXPECT_EQ(fresh->nextSibling(), c);
  EXPECT_EQ(fresh->parentNode(), tree.root);
  EXPECT_EQ(old->parentNode(), nullptr);
  EXPECT_EQ(old->previousSibling(), nullptr);
  EXPECT_EQ(old->nextSibling(), nullptr);
  old->Delete();
  EXPECT_EQ(Names(tree.root->childNodes()), "a new c ");
  ExpectSiblingsMatchList(tree.root);
}

TEST(TLXmlNode, DeleteTakesANodeOutOfItsList) {
  Tree tree;
  tree.Add(tree.root, "a");
  TLXmlElement* b = tree.Add(tree.root, "b");
  tree.Add(tree.root, "c");
  // Delete on an attached node first unlinks it from its parent, so a and c become neighbours.
  b->Delete();
  EXPECT_EQ(Names(tree.root->childNodes()), "a c ");
  ExpectSiblingsMatchList(tree.root);

  tree.root->setAttribute("x", "1");
  // The same holds for attributes: deleting one removes it from its element's attribute list.
  tree.root->getAttributeNode("x")->Delete();
  EXPECT_FALSE(tree.root->hasAttribute("x"));
  EXPECT_EQ(tree.root->getAttributes()->length(), 0);
}

TEST(TLXmlElement, SearchesByTagName) {
  Tree tree;
  // With no children the search returns null. With children but no match it returns an empty list
  // that the caller must delete.
  EXPECT_EQ(tree.root->getElementsByTagName("x"), nullptr) << "no child list: null, not an empty list";
  EXPECT_EQ(tree.root->getFirstElementByTagName("x"), nullptr);
  EXPECT_EQ(Str(tree.root->getChildText("x")), "");

  TLXmlElement* a = tree.Add(tree.root, "x");
  TLXmlElement* b = tree.Add(tree.root, "y");
  TLXmlElement* nested = tree.Add(b, "x");
  a->appendChild(tree.doc.createTextNode("one", 1));
  nested->appendChild(tree.doc.createTextNode("two", 1));

  TLXmlNodeList* none = tree.root->getElementsByTagName("missing");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->length(), 0);
  none->Delete();

  // Matches come in document order, nested ones included: a, then nested inside b. item past the
  // end returns null.
  TLXmlNodeList* found = tree.root->getElementsByTagName("x");
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->length(), 2);
  EXPECT_EQ(found->item(0), a);
  EXPECT_EQ(found->item(1), nested);
  EXPECT_EQ(found->item(2), nullptr);
  found->Delete();
  EXPECT_EQ(a->parentNode(), tree.root) << "a search list does not own its nodes";

  EXPECT_EQ(tree.root->getFirstElementByTagName("x"), a);
  TLXmlNodeList* ofItself = tree.root->getElementsByTagName("root");
  EXPECT_EQ(ofItself->length(), 0) << "the element itself is not tested";
  ofItself->Delete();
  // getChildText joins the text of every match: "one" plus "two".
  EXPECT_EQ(Str(tree.root->getChildText("x")), "onetwo");

  // Searching from the document does test the root element itself.
  TLXmlNodeList* fromDocument = tree.doc.getElementsByTagName("root");
  ASSERT_EQ(fromDocument->length(), 1);
  EXPECT_EQ(fromDocument->item(0), tree.root);
  fromDocument->Delete();
  EXPECT_EQ(tree.doc.getFirstElementByTagName("y"), b);
}

TEST(TLXmlElement, TextContentCollectsTextNodesOnly) {
  Tree tree;
  EXPECT_EQ(Str(tree.root->textContent()), "");
  tree.root->appendChild(tree.doc.createTextNode("x", 1));
  TLXmlElement* inner = tree.Add(tree.root, "inner");
  inner->appendChild(tree.doc.createTextNode("y", 0));
  tree.root->appendChild(tree.doc.createComment("c"));
  tree.root->appendChild(tree.doc.createCDATASection("cdata"));
  tree.root->appendChild(tree.doc.createTextNode("z", 1));
  // Only text nodes count, at any depth and in order, so the comment and the CDATA section are
  // skipped: x, y and z give "xyz".
  EXPECT_EQ(Str(tree.root->textContent()), "xyz");
}

TEST(TLXmlElement, AttributesKeepCreationOrder) {
  Tree tree;
  EXPECT_FALSE(tree.root->hasAttributes());
  EXPECT_EQ(tree.root->getAttributes(), nullptr);
  tree.root->setAttribute("b", "1");
  tree.root->setAttribute("a", "2");
  // Setting an existing name updates that attribute in place, so b stays first even though it was
  // changed last.
  TLXmlAttr* again = tree.root->setAttribute("b", "3");
  EXPECT_TRUE(tree.root->hasAttributes());
  // Two attributes with empty node names give two spaces.
  EXPECT_EQ(Names(tree.root->getAttributes()), "  ") << "an attribute's nodeName is empty";
  EXPECT_EQ(tree.root->getAttributes()->item(0), again) << "a changed attribute keeps its place";
  EXPECT_EQ(Str(again->name()), "b");
  EXPECT_EQ(Str(tree.root->getAttribute("b")), "3");
  EXPECT_EQ(again->ownerElement(), tree.root);
  EXPECT_EQ(again->ownerDocument(), &tree.doc);
  EXPECT_EQ(Str(tree.root->getAttribute("missing")), "");
  EXPECT_EQ(tree.root->getAttributeNode("missing"), nullptr);

  // The removed attribute comes back with no owner element, and the caller deletes it.
  TLXmlAttr* removed = tree.root->removeAttribute("b");
  ASSERT_EQ(removed, again);
  EXPECT_EQ(removed->ownerElement(), nullptr);
  EXPECT_FALSE(tree.root->hasAttribute("b"));
  EXPECT_EQ(tree.root->getAttributes()->length(), 1);
  removed->Delete();
}

TEST(TLXmlNode, NullStringIsAnIdentity) {
  Tree tree;
  TLXmlText* empty = tree.doc.createTextNode("", 1);
  // An element's nodeValue is the null string, which IsNullString tells apart from the empty data
  // of a text node.
  EXPECT_TRUE(TLXmlNode::IsNullString(tree.root->nodeValue()));
  EXPECT_FALSE(TLXmlNode::IsNullString(empty->nodeValue()));
  EXPECT_TRUE(empty->nodeValue().IsEmpty());
  empty->Delete();
}

TEST(TLXmlNode, TypesAndNames) {
  TLXmlDocument doc;
  struct Case {
    TLXmlNode* node;
    int type;
    const char* name;
  };
  // The numbers are the DOM nodeType codes. createAttribute yields an empty nodeName, whatever
  // name is passed.
  const Case cases[] = {
      {doc.createElement("e"), 1, "e"},           {doc.createAttribute("ignored"), 2, ""},
      {doc.createTextNode("t", 1), 3, "#text"},   {doc.createCDATASection("c"), 4, "#cdata-section"},
      {doc.createProcessingInstruction("p"), 7, "p"}, {doc.createComment("m"), 8, "#comment"},
      {&doc, 9, "#document"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->nodeType(), c.type) << c.name;
    EXPECT_EQ(Str(c.node->nodeName()), c.name);
    EXPECT_EQ(c.node->ownerDocument(), &doc);
    // doc lives on the stack, so only the created nodes are deleted.
    if (c.node != &doc) c.node->Delete();
  }
}

TEST(TLXmlCharacterData, EditsRejectOffsetsBeyondTheData) {
  TLXmlDocument doc;
  TLXmlText* text = doc.createTextNode("abcdef", 1);
  // Offsets run from 0 to the length inclusive: 7 is refused on "abcdef", 6 is accepted, and a
  // count past the end is clipped, so deleteData(2, 100) leaves "ab".
  EXPECT_FALSE(text->deleteData(7, 1));
  EXPECT_EQ(Str(text->data()), "abcdef");
  EXPECT_FALSE(text->insertData(7, "x"));
  EXPECT_FALSE(text->replaceData(-1, 1, "x"));
  EXPECT_EQ(Str(text->data()), "abcdef");
  EXPECT_TRUE(text->deleteData(6, 1)) << "the end itself is inside";
  EXPECT_TRUE(text->deleteData(2, 100));
  EXPECT_EQ(Str(text->data()), "ab");
  // "ab" becomes "aXYb", then "_Yb" after replacing the first two characters, then "_Yb!".
  EXPECT_TRUE(text->insertData(1, "XY"));
  EXPECT_TRUE(text->replaceData(0, 2, "_"));
  text->appendData("!");
  EXPECT_EQ(Str(text->data()), "_Yb!");
  EXPECT_EQ(text->length(), 4);
  text->Delete();
}
