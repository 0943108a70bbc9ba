#include "util/xml/RegexDissectPrograms.h"

namespace pendrel {

bool RegexDissectPrograms::Build(const RegexNode* root, size_t& budget) { return BuildNode(root, budget); }

bool RegexDissectPrograms::BuildNode(const RegexNode* node, size_t& budget) {
  if (!node->hasGroup) return true;
  auto programs = std::make_unique<NodePrograms>();
  bool fits = true;
  const size_t count = node->children.size();
  if (node->kind == RegexNode::Concat || node->kind == RegexNode::Alternate) {
    programs->childForward.resize(count);
    for (size_t i = 0; i < count; ++i) fits = fits && programs->childForward[i].Compile(node->children[i], false, false, budget);
  }
  if (node->kind == RegexNode::Concat) {
    programs->suffixReverse.resize(count);
    for (size_t i = 1; i < count; ++i) fits = fits && programs->suffixReverse[i].CompileSequence(node, i, true, budget);
  }
  if (node->kind == RegexNode::Repeat) {
    fits = fits && programs->iterationReverse.Compile(node->children[0], true, false, budget) &&
           programs->iterationForward.Compile(node->children[0], false, false, budget);
    if (node->prefix != nullptr) fits = fits && programs->prefixForward.Compile(node->prefix, false, false, budget);
  }
  programs_[node] = std::move(programs);
  for (const RegexNode* child : node->children) fits = fits && BuildNode(child, budget);
  return fits;
}

}  // namespace pendrel
