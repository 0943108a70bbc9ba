#pragma once
// The programs the dissection of a tree needs (RegexDissector.h), made once when the pattern is
// compiled so that matching never changes the compiled pattern.

#include <map>
#include <memory>
#include <vector>

#include "util/xml/RegexProgram.h"
#include "util/xml/RegexTree.h"

namespace pendrel {

class RegexDissectPrograms {
 public:
  // False when the programs would need more than budget's bytes (charged to it).
  bool Build(const RegexNode* root, size_t& budget);

  struct NodePrograms {
    std::vector<RegexProgram> childForward;   // Concat, Alternate: each child
    std::vector<RegexProgram> suffixReverse;  // Concat: children[i..], reversed
    RegexProgram iterationReverse;                // Repeat: one iteration, reversed
    RegexProgram prefixForward;               // Repeat: the iterations before the last
    RegexProgram iterationForward;               // Repeat: one iteration
  };
  const NodePrograms& For(const RegexNode* node) const { return *programs_.at(node); }

 private:
  bool BuildNode(const RegexNode* node, size_t& budget);

  std::map<const RegexNode*, std::unique_ptr<NodePrograms>> programs_;
};

}  // namespace pendrel
