#pragma once
// Files the trade INI files that ForeachTradeConfig names into a configuration manager: opening
// makes the file's folders first and adds open flag 0x40; removing closes every configuration of
// the level word.

#include "trade_client/TradeConfigFiles.h"

class CQovanConfigMan;

class TradeConfigOpener {
 public:
  explicit TradeConfigOpener(CQovanConfigMan& manager) : m_manager(manager) {}

  // Both 0, whatever the manager answered, so a missing file does not stop the others.
  int Open(unsigned int level, const char* path, unsigned int flags);
  int Remove(unsigned int level, const char* path, unsigned int flags);

  TradeConfigDelegate Opener() { return TradeConfigDelegate(this, &TradeConfigOpener::Open); }
  TradeConfigDelegate Remover() { return TradeConfigDelegate(this, &TradeConfigOpener::Remove); }

 private:
  CQovanConfigMan& m_manager;
};
