#pragma once
// The leak tracker. Switched on with TL_SetMemRunMode, it receives the pool's allocation and
// release events (mem/CTLMemoryPool.h) and keeps a record of every live block; the leak report
// "mem.log" lists the records.
//
// HandleAllocate runs inside the pool's lock and then takes the hook's mutex (order: pool lock,
// hook mutex). So the map's nodes and the records live on the system heap, and nothing done under
// the hook's mutex, the report included, allocates from the pool. Thread safety: any thread;
// switch the tracker on while no other thread uses the pool.

#include <map>

#include "thread/CMutex.h"

namespace pendrel {

struct MEM_INFO_RECORD {
  void* address;
  long long size;  // as asked for
  // 20 frames of two words (code address, second word) from TL_StackTrace; zero where no frame
  // was captured.
  unsigned long stack[40];
};

class CTLMemHook {
 public:
  CTLMemHook();
  // Stops the pool from calling a tracker that is gone, then drops the records.
  ~CTLMemHook();
  CTLMemHook(const CTLMemHook&) = delete;
  CTLMemHook& operator=(const CTLMemHook&) = delete;

  // Event 1 records the block (a record already under its address is replaced); event 4 drops
  // the block's record; other events are ignored.
  void HandleAllocate(int event, void* block, int size);
  // Writes the leak report to "mem.log" in the current directory (GBK text; through a temporary
  // file renamed into place): the pool's counters, the number of records, then every record in
  // ascending address order. Nothing happens when the file cannot be written.
  void Show_Memory_Leak();
  // Drops every record.
  void Clear();

 private:
  std::map<void*, MEM_INFO_RECORD*> m_records;
  CMutex m_mutex;
};

extern CTLMemHook g_MemHook;

// Bit 0 set: makes g_MemHook the pool's hook for events 1 and 4 and has OnExit run at process
// exit (registered once). Bit 0 clear: nothing.
void TL_SetMemRunMode(int mode);
// The leak report of g_MemHook.
void TL_ShowCurrentMemInfo();
// Drops g_MemHook's records.
void TL_EmptyMemAll();
// Writes the leak report, then drops the records.
void OnExit();

}  // namespace pendrel
