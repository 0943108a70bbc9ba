/*
 * Turns a level number into the list of trade INI files for that level and hands each file to a
 * delegate. The list comes from one of three tables: system, broker or user. When a base folder is
 * given, the user and broker names are checked and filled into each pattern to build a full path.
 * All paths are built before the delegate is first called, so a refusal leaves it uncalled.
 * GetOtherTradeConfigFileName builds the single passport path the same way.
 */
#include "trade_client/TradeConfigFiles.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

// The low four bits of each level word in the three tables repeat the table's level: 4, 5 or 7.
const TradeConfigEntry g_tcSystem[4] = {
    {0, 0x1000004, "config/trade/communal/commu.ini"},
    {0, 0x2000004, "config/trade/communal/server.ini"},
    {0, 0x5000004, "config/trade/communal/qovan.ini"},
    {0, 0x4000004, "bin/trade/resource/string/string.ini"},
};

const TradeConfigEntry g_tcSubSys[2] = {
    {0, 0x2000005, "config/trade/communal/@%s/server.ini"},
    {0, 0x5000005, "config/trade/communal/@%s/qovan.ini"},
};

const TradeConfigEntry g_tcUser[3] = {
    {0x10, 0x2000007, "userdata/trade/%s/@%s/communal/server.ini"},
    {0x10, 0x5000007, "userdata/trade/%s/@%s/communal/qovan.ini"},
    {0x10, 0x2000006, "data/trade/cache/%s/@%s/communal/ser_pass.ini"},
};

namespace {

const TradeConfigEntry kPassport[1] = {{0x10, TRADE_CONFIG_PASSPORT, "data/trade/cache/%s/@%s/passport/"}};

bool IsEmpty(const char* text) { return text == nullptr || *text == 0; }

// A name may only name one folder and must not end an INI line or section early.
bool IsSafeName(const char* name) {
  return std::strpbrk(name, "/\\[]=\n") == nullptr && std::strstr(name, "..") == nullptr;
}

// Replaces each "%s" of the pattern by the next name.
std::string Fill(const char* pattern, std::span<const char* const> names) {
  std::string out;
  size_t next = 0;
  for (const char* at = pattern; *at != 0; ++at) {
    // A "%s" with no name left is copied as it stands. For example, "x/%s/@%s/y" with names {"u1",
    // "b2"} becomes "x/u1/@b2/y".
    if (at[0] == '%' && at[1] == 's' && next < names.size()) {
      out += names[next++];
      ++at;
    } else {
      out += *at;
    }
  }
  return out;
}

struct Plan {
  std::span<const TradeConfigEntry> entries;
  std::span<const char* const> names;
};

// Full paths of the plan's entries, or an error before anything is handed out.
int BuildPaths(const Plan& plan, const char* base, std::vector<std::string>& paths) {
  // Every name is checked before any path is built. The first path longer than
  // TRADE_CONFIG_MAX_PATH stops the build, and whatever is already in paths is left for the caller
  // to drop.
  for (const char* name : plan.names)
    if (!IsSafeName(name)) return TRADE_CONFIG_BAD_NAME;
  for (const TradeConfigEntry& entry : plan.entries) {
    paths.push_back(base + Fill(entry.m_pszPath, plan.names));
    if (paths.back().size() > TRADE_CONFIG_MAX_PATH) return TRADE_CONFIG_PATH_TOO_LONG;
  }
  return 0;
}

}  // namespace

int ForeachTradeConfig(unsigned int level, const char* base, const char* broker, const char* user,
                       TradeConfigDelegate delegate) {
  const bool hasBase = base != nullptr;
  // User comes first and broker second, matching the order of "%s" in the user patterns. The
  // broker level takes only the second element.
  const char* const names[2] = {user, broker};
  Plan plan;
  switch (level & 0xF) {
    case 4:
      plan = {g_tcSystem, {}};
      break;
    case 5:
      // Names are required only when there is a base, because without one the patterns go out
      // unformatted and the names are never read.
      if (hasBase && IsEmpty(broker)) return TRADE_CONFIG_NO_BROKER;
      plan = {g_tcSubSys, std::span(names).subspan(1)};
      break;
    case 7:
      if (hasBase && IsEmpty(user)) return TRADE_CONFIG_NO_USER;
      if (hasBase && IsEmpty(broker)) return TRADE_CONFIG_NO_BROKER;
      plan = {g_tcUser, names};
      break;
    default:
      return TRADE_CONFIG_BAD_LEVEL;
  }
  if (!hasBase) {
    // This path skips IsSafeName and the length limit, since no name is filled in.
    for (const TradeConfigEntry& entry : plan.entries) delegate(entry.m_dwLevel, entry.m_pszPath, entry.m_dwFlags);
    return 0;
  }
  std::vector<std::string> paths;
  // An error returns here, before the delegate has seen any file. The delegate's own return values
  // are ignored.
  if (const int refused = BuildPaths(plan, base, paths); refused != 0) return refused;
  for (size_t index = 0; index < plan.entries.size(); ++index)
    delegate(plan.entries[index].m_dwLevel, paths[index].c_str(), plan.entries[index].m_dwFlags);
  return 0;
}

pendrel::CString GetOtherTradeConfigFileName(unsigned int level, const char* base, const char* broker,
                                             const char* user) {
  // The level must match the passport level word exactly, not just its low four bits.
  if (level != TRADE_CONFIG_PASSPORT) return pendrel::CString();
  const std::string folder = base != nullptr ? base : "";
  // With neither name, the result is the base plus the raw pattern, with "%s" left in place and no
  // name check.
  if (IsEmpty(broker) && IsEmpty(user)) return pendrel::CString((folder + kPassport[0].m_pszPath).c_str());
  if (IsEmpty(broker) || IsEmpty(user)) return pendrel::CString();
  const char* const names[2] = {user, broker};
  std::vector<std::string> paths;
  if (BuildPaths({kPassport, names}, folder.c_str(), paths) != 0) return pendrel::CString();
  return pendrel::CString(paths[0].c_str());
}
