#include "util/xml/RegexBacktracker.h"

#include <cctype>
#include <utility>

namespace pendrel {

RegexBacktracker::RegexBacktracker(const RegexProgram& program, const RegexSubject& subject, size_t nsub,
                                   long maxSteps)
    : program_(program), subject_(subject), slots_(2 * (nsub + 1)), stepsLeft_(maxSteps) {}

bool RegexBacktracker::Find(std::vector<int64_t>& slots) {
  for (int64_t start = subject_.start; start <= subject_.stop && !Exhausted(); ++start) {
    if (MatchFrom(start, slots)) return !Exhausted();
  }
  return false;
}

bool RegexBacktracker::MatchFrom(int64_t start, std::vector<int64_t>& best) {
  bool found = false;
  stack_.clear();
  stack_.push_back({0, start, std::vector<int64_t>(slots_ + static_cast<size_t>(program_.marks), -1)});
  while (!stack_.empty() && !Exhausted()) {
    Path path = std::move(stack_.back());
    stack_.pop_back();
    if (!Advance(path)) continue;
    if (!found || path.at > best[1]) {
      found = true;
      best.assign(path.registers.begin(), path.registers.begin() + static_cast<std::ptrdiff_t>(slots_));
      best[0] = start;
      best[1] = path.at;
    }
  }
  return found;
}

// Follows one path until it fails (false) or reaches the end of the program (true); the other
// branch of every split waits on the stack.
bool RegexBacktracker::Advance(Path& path) {
  for (;;) {
    if (--stepsLeft_ < 0) return false;
    const RegexInst& inst = program_.code[static_cast<size_t>(path.pc)];
    switch (inst.op) {
      case RegexInst::Match:
        return true;
      case RegexInst::Chars:
        if (path.at >= subject_.stop || !program_.sets[static_cast<size_t>(inst.x)].test(subject_.text[path.at]))
          return false;
        ++path.at;
        ++path.pc;
        break;
      case RegexInst::Split:
        stepsLeft_ -= static_cast<long>(path.registers.size());
        if (stepsLeft_ < 0) return false;
        stack_.push_back({inst.y, path.at, path.registers});
        path.pc = inst.x;
        break;
      case RegexInst::Jump:
        path.pc = inst.x;
        break;
      case RegexInst::Save:
        path.registers[static_cast<size_t>(inst.x)] = path.at;
        ++path.pc;
        break;
      case RegexInst::Mark:
        path.registers[slots_ + static_cast<size_t>(inst.x)] = path.at;
        ++path.pc;
        break;
      case RegexInst::Check:
        if (path.registers[slots_ + static_cast<size_t>(inst.x)] == path.at) return false;
        ++path.pc;
        break;
      case RegexInst::BackRef:
        if (!MatchBackReference(path, inst.x)) return false;
        ++path.pc;
        break;
      case RegexInst::Bol:
        if (!subject_.AtBol(path.at)) return false;
        ++path.pc;
        break;
      case RegexInst::Eol:
        if (!subject_.AtEol(path.at)) return false;
        ++path.pc;
        break;
      case RegexInst::WordBegin:
        if (!subject_.AtWordBegin(path.at)) return false;
        ++path.pc;
        break;
      case RegexInst::WordEnd:
        if (!subject_.AtWordEnd(path.at)) return false;
        ++path.pc;
        break;
    }
  }
}

bool RegexBacktracker::MatchBackReference(Path& path, int group) const {
  const int64_t so = path.registers[2 * static_cast<size_t>(group)];
  const int64_t eo = path.registers[2 * static_cast<size_t>(group) + 1];
  if (so < 0 || eo < so) return false;
  const int64_t length = eo - so;
  if (path.at + length > subject_.stop) return false;
  for (int64_t i = 0; i < length; ++i) {
    unsigned char a = subject_.text[so + i];
    unsigned char b = subject_.text[path.at + i];
    if (subject_.icase) {
      a = static_cast<unsigned char>(std::tolower(a));
      b = static_cast<unsigned char>(std::tolower(b));
    }
    if (a != b) return false;
  }
  path.at += length;
  return true;
}

}  // namespace pendrel
