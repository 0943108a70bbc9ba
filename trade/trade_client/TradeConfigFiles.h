#pragma once
// Where the trade module's INI files live under the trade base folder, by level: system (4),
// broker (5, "@<broker>" folders) and user with its cache (7). ForeachTradeConfig names each file
// of a level with its level word for a delegate that opens or removes it.
//
// Broker and user names come from the application's environment and become folder names, so a
// name that could leave its folder or break an INI line is refused, as is a path over the limit.

#include "util/FastDelegate.h"
#include "util/mfcport/CString.h"

struct TradeConfigEntry {
  unsigned int m_dwFlags;  // 0x10: a user or cache file
  unsigned int m_dwLevel;  // level word: file id in bits 24-31, levels below
  const char* m_pszPath;   // below the base folder; "%s" the user, then the broker
};

extern const TradeConfigEntry g_tcSystem[4];
extern const TradeConfigEntry g_tcSubSys[2];
extern const TradeConfigEntry g_tcUser[3];

// (level word, path, open flags)
using TradeConfigDelegate = fastdelegate::FastDelegate3<unsigned int, const char*, unsigned int, int>;

constexpr int TRADE_CONFIG_NO_BROKER = -2;
constexpr int TRADE_CONFIG_NO_USER = -3;
constexpr int TRADE_CONFIG_BAD_LEVEL = -4;
constexpr int TRADE_CONFIG_BAD_NAME = -5;
constexpr int TRADE_CONFIG_PATH_TOO_LONG = -6;

constexpr int TRADE_CONFIG_MAX_PATH = 271;
constexpr unsigned int TRADE_CONFIG_PASSPORT = 0x22000007;

// Level = the low 4 bits of level. With a base folder (ending with a separator) the delegate gets
// full paths; without one, the unformatted patterns (enough to remove a level). 0 after calling
// the delegate once per file in table order; an error above, with no call.
int ForeachTradeConfig(unsigned int level, const char* base, const char* broker, const char* user,
                       TradeConfigDelegate delegate);

// The passport folder for TRADE_CONFIG_PASSPORT: the base folder and the pattern filled with the
// user and the broker, or unformatted when neither is given. Empty for another level word, for
// only one of the names, a refused name or a path over the limit.
pendrel::CString GetOtherTradeConfigFileName(unsigned int level, const char* base, const char* broker,
                                             const char* user);
