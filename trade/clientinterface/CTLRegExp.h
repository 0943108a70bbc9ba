#pragma once
// An extended POSIX regular expression that searches a text and then goes on after the last
// match. A pattern that fails to compile leaves the object unusable: every search answers false.
// Patterns run on the foundation's engine (util/xml/qv_regex.h, extended syntax) for its bounds:
// a pattern whose program passes QV_REG_MAX_PROGRAM_BYTES does not compile, and a search that
// needs more than QV_REG_MAX_BACKTRACK_STEPS steps answers false.
// Thread safety: one thread at a time.

#include "util/xml/qv_regex.h"

#include <string>
#include <vector>

#include "file/CTLObject.h"

namespace pendrel {

class CTLRegExp : public CTLObject {
 public:
  explicit CTLRegExp(const char* pattern);
  ~CTLRegExp() override;
  CTLRegExp(const CTLRegExp&) = delete;
  CTLRegExp& operator=(const CTLRegExp&) = delete;

  // Searches text: false for a null or empty text, an unusable object or no match. On a match
  // keeps the whole match and every sub-expression that took part in it, in order.
  bool Exec(const char* text);
  // Searches the rest of the last text after the last whole match; false when unusable, when
  // there is no match to go on from or when the last match ended at the start.
  bool Exec();

  bool IsValid() const { return m_bCompiled; }
  // The whole match, then the sub-expressions that took part.
  int GetMatchCount() const { return static_cast<int>(m_vecMatch.size()); }
  const std::string& GetMatch(int index) const { return m_vecMatch.at(static_cast<size_t>(index)); }

 private:
  qv_regex_t m_regex{};
  bool m_bCompiled = false;
  std::vector<qv_regmatch_t> m_vecOffsets;
  std::string m_strText;
  std::vector<std::string> m_vecMatch;
  qv_regoff_t m_nMatchEnd = 0;
};

}  // namespace pendrel
