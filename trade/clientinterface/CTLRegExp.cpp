#include "clientinterface/CTLRegExp.h"

namespace pendrel {

CTLRegExp::CTLRegExp(const char* pattern) {
  m_bCompiled = pattern != nullptr && qv_regcomp(&m_regex, pattern, QV_REG_EXTENDED) == 0;
  if (m_bCompiled) m_vecOffsets.resize(m_regex.re_nsub + 1);
}

CTLRegExp::~CTLRegExp() {
  if (m_bCompiled) qv_regfree(&m_regex);
}

bool CTLRegExp::Exec(const char* text) {
  if (!m_bCompiled || text == nullptr || *text == 0) return false;
  m_vecMatch.clear();
  m_nMatchEnd = 0;
  m_strText = text;
  if (qv_regexec(&m_regex, m_strText.c_str(), m_vecOffsets.size(), m_vecOffsets.data(), 0) != 0) return false;
  for (const qv_regmatch_t& match : m_vecOffsets) {
    if (match.rm_so < 0 || match.rm_eo < match.rm_so) continue;
    m_vecMatch.emplace_back(m_strText, static_cast<size_t>(match.rm_so),
                            static_cast<size_t>(match.rm_eo - match.rm_so));
  }
  m_nMatchEnd = m_vecOffsets[0].rm_eo;
  return true;
}

bool CTLRegExp::Exec() {
  if (!m_bCompiled || m_vecMatch.empty() || m_nMatchEnd <= 0) return false;
  const std::string rest = m_strText.substr(static_cast<size_t>(m_nMatchEnd));
  return Exec(rest.c_str());
}

}  // namespace pendrel
