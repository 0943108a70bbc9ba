#pragma once
// A regular expression (or part of one) as a program of a non-deterministic automaton: the
// instructions of one node of a RegexTree, read forwards or, for matching backwards from an
// end, with every sequence reversed.

#include <cstdint>
#include <vector>

#include "util/xml/RegexTree.h"

namespace pendrel {

struct RegexInst {
  enum Op : uint8_t { Chars, Split, Jump, Save, Bol, Eol, WordBegin, WordEnd, BackRef, Mark, Check, Match };
  Op op;
  int x = 0;  // Chars: set; Split, Jump: target; Save: slot; BackRef: group; Mark, Check: register
  int y = 0;  // Split: second target
};

class RegexProgram {
 public:
  // Compiles node; saves adds the capture slots of its groups (for the backtracking matcher).
  // budget holds the bytes the program may still take and is charged for them; false when the
  // program would need more.
  bool Compile(const RegexNode* node, bool reverse, bool saves, size_t& budget);
  // The same for children[from..] of a sequence.
  bool CompileSequence(const RegexNode* sequence, size_t from, bool reverse, size_t& budget);

  std::vector<RegexInst> code;
  std::vector<RegexCharSet> sets;
  int marks = 0;

 private:
  void Emit(const RegexNode* node);
  void EmitRepeat(const RegexNode* node);
  int Add(RegexInst::Op op, int x = 0, int y = 0);
  // Takes bytes from the budget; false (and too big from then on) when it does not hold them.
  bool Charge(size_t bytes);

  size_t* budget_ = nullptr;
  bool reverse_ = false;
  bool saves_ = false;
  bool tooBig_ = false;
};

}  // namespace pendrel
