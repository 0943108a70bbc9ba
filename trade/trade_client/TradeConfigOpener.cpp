/*
 * Connects ForeachTradeConfig's delegate to the configuration manager. Open creates the folders
 * and opens the file; Remove drops the level word and ignores both path and flags.
 */
#include "trade_client/TradeConfigOpener.h"

#include "config/CQovanConfigMan.h"
#include "file/TLPathUtil.h"

int TradeConfigOpener::Open(unsigned int level, const char* path, unsigned int flags) {
  pendrel::TL_mkdir(path);
  m_manager.OpenConfig(path, level, flags | 0x40);
  return 0;
}

int TradeConfigOpener::Remove(unsigned int level, const char*, unsigned int) {
  m_manager.RemoveConfig(level);
  return 0;
}
