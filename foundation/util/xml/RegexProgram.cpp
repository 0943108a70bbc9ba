#include "util/xml/RegexProgram.h"

namespace pendrel {

bool RegexProgram::Compile(const RegexNode* node, bool reverse, bool saves, size_t& budget) {
  budget_ = &budget;
  reverse_ = reverse;
  saves_ = saves;
  Emit(node);
  Add(RegexInst::Match);
  return !tooBig_;
}

bool RegexProgram::CompileSequence(const RegexNode* sequence, size_t from, bool reverse, size_t& budget) {
  budget_ = &budget;
  reverse_ = reverse;
  const auto& children = sequence->children;
  for (size_t i = from; i < children.size(); ++i) Emit(children[reverse ? children.size() - 1 - (i - from) : i]);
  Add(RegexInst::Match);
  return !tooBig_;
}

bool RegexProgram::Charge(size_t bytes) {
  if (!tooBig_ && bytes > *budget_) tooBig_ = true;
  if (tooBig_) return false;
  *budget_ -= bytes;
  return true;
}

int RegexProgram::Add(RegexInst::Op op, int x, int y) {
  if (!Charge(sizeof(RegexInst))) return static_cast<int>(code.size());
  code.push_back({op, x, y});
  return static_cast<int>(code.size()) - 1;
}

void RegexProgram::Emit(const RegexNode* node) {
  if (tooBig_) return;
  switch (node->kind) {
    case RegexNode::Empty:
      return;
    case RegexNode::Chars:
      if (!Charge(sizeof(RegexCharSet))) return;
      sets.push_back(node->chars);
      Add(RegexInst::Chars, static_cast<int>(sets.size()) - 1);
      return;
    case RegexNode::Concat:
      if (reverse_) {
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) Emit(*it);
      } else {
        for (const RegexNode* child : node->children) Emit(child);
      }
      return;
    case RegexNode::Alternate: {
      std::vector<int> exits;
      for (size_t i = 0; i < node->children.size(); ++i) {
        const bool last = i + 1 == node->children.size();
        const int split = last ? -1 : Add(RegexInst::Split);
        if (split >= 0) code[static_cast<size_t>(split)].x = static_cast<int>(code.size());
        Emit(node->children[i]);
        if (!last) exits.push_back(Add(RegexInst::Jump));
        if (split >= 0 && !tooBig_) code[static_cast<size_t>(split)].y = static_cast<int>(code.size());
      }
      for (int exit : exits)
        if (!tooBig_) code[static_cast<size_t>(exit)].x = static_cast<int>(code.size());
      return;
    }
    case RegexNode::Repeat:
      EmitRepeat(node);
      return;
    case RegexNode::Group:
      if (saves_) Add(RegexInst::Save, 2 * node->index + (reverse_ ? 1 : 0));
      Emit(node->children[0]);
      if (saves_) Add(RegexInst::Save, 2 * node->index + (reverse_ ? 0 : 1));
      return;
    case RegexNode::Bol:
      Add(RegexInst::Bol);
      return;
    case RegexNode::Eol:
      Add(RegexInst::Eol);
      return;
    case RegexNode::WordBegin:
      Add(RegexInst::WordBegin);
      return;
    case RegexNode::WordEnd:
      Add(RegexInst::WordEnd);
      return;
    case RegexNode::BackRef:
      Add(RegexInst::BackRef, node->index);
      return;
  }
}

// min copies, then a loop (no limit) or max - min optional copies that all leave to one exit.
// A loop iteration that consumed nothing ends the loop (Mark / Check).
void RegexProgram::EmitRepeat(const RegexNode* node) {
  const RegexNode* child = node->children[0];
  for (int i = 0; i < node->min && !tooBig_; ++i) Emit(child);
  if (node->max < 0) {
    const int reg = marks++;
    const int loop = Add(RegexInst::Split);
    if (!tooBig_) code[static_cast<size_t>(loop)].x = loop + 1;
    Add(RegexInst::Mark, reg);
    Emit(child);
    Add(RegexInst::Check, reg);
    Add(RegexInst::Jump, loop);
    if (!tooBig_) code[static_cast<size_t>(loop)].y = static_cast<int>(code.size());
    return;
  }
  std::vector<int> splits;
  for (int i = node->min; i < node->max && !tooBig_; ++i) {
    const int split = Add(RegexInst::Split);
    if (!tooBig_) code[static_cast<size_t>(split)].x = split + 1;
    splits.push_back(split);
    Emit(child);
  }
  for (int split : splits)
    if (!tooBig_) code[static_cast<size_t>(split)].y = static_cast<int>(code.size());
}

}  // namespace pendrel
