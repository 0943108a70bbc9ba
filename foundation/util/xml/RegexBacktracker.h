#pragma once
// Matches a program with capture slots (RegexProgram compiled with saves) by trying every path,
// as back-references need: the leftmost start, the longest end, and of the paths reaching it the
// first in the program's order of preference. The paths wait on a heap stack, never on the
// call stack. Time may grow exponentially with the pattern, so a search stops after a budget of
// steps (one per instruction followed, plus one per register copied for a waiting path); only
// patterns with back-references come here.

#include <cstdint>
#include <vector>

#include "util/xml/RegexProgram.h"
#include "util/xml/RegexSubject.h"

namespace pendrel {

class RegexBacktracker {
 public:
  RegexBacktracker(const RegexProgram& program, const RegexSubject& subject, size_t nsub, long maxSteps);

  // False when nothing matches or the steps ran out; else slots holds 2 * (nsub + 1) offsets, -1
  // for groups that took no part, the whole match in slots 0 and 1.
  bool Find(std::vector<int64_t>& slots);
  // Whether the last Find stopped for want of steps.
  bool Exhausted() const { return stepsLeft_ < 0; }

 private:
  struct Path {
    int pc;
    int64_t at;
    std::vector<int64_t> registers;  // capture slots, then loop marks
  };

  bool MatchFrom(int64_t start, std::vector<int64_t>& best);
  bool Advance(Path& path);
  bool MatchBackReference(Path& path, int group) const;

  const RegexProgram& program_;
  const RegexSubject& subject_;
  size_t slots_;
  long stepsLeft_;
  std::vector<Path> stack_;
};

}  // namespace pendrel
