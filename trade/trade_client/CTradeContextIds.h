#pragma once
// The requests a call names by their context ids: every request, or those of a list the
// application writes as decimal numbers separated by "," (an empty text names none).

#include <optional>
#include <string_view>
#include <vector>

class CTradeContextIds {
 public:
  static CTradeContextIds Every();
  // Nothing for a malformed text: anything but numbers up to 4294967295 separated by single commas.
  static std::optional<CTradeContextIds> Parse(std::string_view text);

  bool Contains(unsigned int contextId) const;
  bool operator==(const CTradeContextIds&) const = default;

 private:
  bool m_bEvery = false;
  std::vector<unsigned int> m_ids;  // sorted
};
