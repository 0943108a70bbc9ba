#include "util/xml/qv_regex.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "util/xml/RegexBacktracker.h"
#include "util/xml/RegexDissector.h"
#include "util/xml/RegexParser.h"
#include "util/xml/RegexSimulator.h"
#include "util/xml/RegexTables.h"

using namespace pendrel;

namespace {

constexpr int kProgramMagic = 0xD245;

}  // namespace

// The compiled program behind a qv_regex_t.
struct qv_re_guts {
  int magic = kProgramMagic;
  int cflags = 0;
  RegexTree tree;
  RegexProgram whole;  // with capture slots when the pattern has back-references
  RegexDissectPrograms dissect;
};

namespace {

int Compile(qv_re_guts& guts, const char* begin, const char* end, int cflags) {
  RegexParser parser(begin, end, cflags, guts.tree);
  const int error = parser.Parse();
  if (error != 0) return error;
  const bool backRefs = guts.tree.hasBackRef;
  size_t budget = QV_REG_MAX_PROGRAM_BYTES;
  if (!guts.whole.Compile(guts.tree.root, false, backRefs, budget)) return QV_REG_ESPACE;
  if (!backRefs && (cflags & QV_REG_NOSUB) == 0 && !guts.dissect.Build(guts.tree.root, budget))
    return QV_REG_ESPACE;
  return 0;
}

bool Usable(const qv_regex_t* preg) {
  return preg != nullptr && preg->re_magic == QV_REG_MAGIC && preg->re_g != nullptr &&
         preg->re_g->magic == kProgramMagic;
}

// Whole match and groups into slots (2 per group, whole match first): 0, QV_REG_NOMATCH, or
// QV_REG_ESPACE when backtracking ran out of steps.
int Match(const qv_re_guts& guts, const RegexSubject& subject, bool wantGroups, std::vector<int64_t>& slots) {
  const size_t nsub = guts.tree.nsub;
  if (guts.tree.hasBackRef) {
    RegexBacktracker backtracker(guts.whole, subject, nsub, QV_REG_MAX_BACKTRACK_STEPS);
    const bool found = backtracker.Find(slots);
    if (backtracker.Exhausted()) return QV_REG_ESPACE;
    return found ? 0 : QV_REG_NOMATCH;
  }
  slots.assign(2 * (nsub + 1), -1);
  if (!RegexSimulator(guts.whole, subject).FindLeftmostLongest(slots[0], slots[1])) return QV_REG_NOMATCH;
  if (wantGroups && nsub > 0) RegexDissector(guts.dissect, subject, slots).Dissect(guts.tree.root, slots[0], slots[1]);
  return 0;
}

std::string ErrorText(int errcode, const qv_regex_t* preg) {
  if (errcode == QV_REG_ATOI) {
    const char* name = preg != nullptr ? preg->re_endp : nullptr;
    const int code = name != nullptr ? RegexErrorCode(name) : -1;
    return std::to_string(code < 0 ? 0 : code);
  }
  const int target = errcode & ~QV_REG_ITOA;
  if ((errcode & QV_REG_ITOA) != 0) {
    if (const char* name = RegexErrorName(target)) return name;
    char text[32];
    std::snprintf(text, sizeof text, "REG_0x%x", static_cast<unsigned int>(target));
    return text;
  }
  const char* message = RegexErrorText(errcode);
  return message != nullptr ? message : "*** unknown regexp error code ***";
}

}  // namespace

int qv_regcomp(qv_regex_t* preg, const char* pattern, int cflags) {
  if (preg == nullptr || pattern == nullptr) return QV_REG_INVARG;
  cflags &= ~QV_REG_DUMP;
  if ((cflags & QV_REG_EXTENDED) != 0 && (cflags & QV_REG_NOSPEC) != 0) return QV_REG_INVARG;
  const char* end = nullptr;
  if ((cflags & QV_REG_PEND) != 0) {
    if (preg->re_endp == nullptr || preg->re_endp < pattern) return QV_REG_INVARG;
    end = preg->re_endp;
  } else {
    end = pattern + std::strlen(pattern);
  }
  auto* guts = new (std::nothrow) qv_re_guts;
  if (guts == nullptr) return QV_REG_ESPACE;
  guts->cflags = cflags;
  int error = 0;
  try {
    error = Compile(*guts, pattern, end, cflags);
  } catch (const std::bad_alloc&) {
    error = QV_REG_ESPACE;
  }
  if (error != 0) {
    delete guts;
    return error;
  }
  preg->re_magic = QV_REG_MAGIC;
  preg->re_nsub = guts->tree.nsub;
  preg->re_g = guts;
  return 0;
}

int qv_regexec(const qv_regex_t* preg, const char* string, size_t nmatch, qv_regmatch_t pmatch[], int eflags) {
  if (!Usable(preg) || string == nullptr) return QV_REG_BADPAT;
  const qv_re_guts& guts = *preg->re_g;
  RegexSubject subject;
  subject.text = reinterpret_cast<const unsigned char*>(string);
  if ((eflags & QV_REG_STARTEND) != 0) {
    if (pmatch == nullptr) return QV_REG_INVARG;
    subject.start = pmatch[0].rm_so;
    subject.stop = pmatch[0].rm_eo;
    if (subject.start < 0 || subject.stop < subject.start) return QV_REG_INVARG;
  } else {
    subject.stop = static_cast<int64_t>(std::strlen(string));
  }
  subject.notBol = (eflags & QV_REG_NOTBOL) != 0;
  subject.notEol = (eflags & QV_REG_NOTEOL) != 0;
  subject.newline = (guts.cflags & QV_REG_NEWLINE) != 0;
  subject.icase = (guts.cflags & QV_REG_ICASE) != 0;
  if ((guts.cflags & QV_REG_NOSUB) != 0 || pmatch == nullptr) nmatch = 0;

  std::vector<int64_t> slots;
  try {
    const int matched = Match(guts, subject, nmatch > 1, slots);
    if (matched != 0) return matched;
  } catch (const std::bad_alloc&) {
    return QV_REG_ESPACE;
  }
  for (size_t i = 0; i < nmatch; ++i) {
    const bool known = 2 * i + 1 < slots.size();
    pmatch[i].rm_so = known ? slots[2 * i] : -1;
    pmatch[i].rm_eo = known ? slots[2 * i + 1] : -1;
    if (pmatch[i].rm_so < 0 || pmatch[i].rm_eo < 0) pmatch[i].rm_so = pmatch[i].rm_eo = -1;
  }
  return 0;
}

size_t qv_regerror(int errcode, const qv_regex_t* preg, char* errbuf, size_t errbuf_size) {
  const std::string text = ErrorText(errcode, preg);
  if (errbuf != nullptr && errbuf_size > 0) {
    const size_t copied = text.size() < errbuf_size - 1 ? text.size() : errbuf_size - 1;
    std::memcpy(errbuf, text.data(), copied);
    errbuf[copied] = '\0';
  }
  return text.size() + 1;
}

void qv_regfree(qv_regex_t* preg) {
  if (!Usable(preg)) return;
  preg->re_g->magic = 0;
  delete preg->re_g;
  preg->re_g = nullptr;
  preg->re_magic = 0;
}
