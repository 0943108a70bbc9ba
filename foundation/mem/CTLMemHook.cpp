#include "mem/CTLMemHook.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "debug/TLStackTrace.h"
#include "file/TLFileCopy.h"
#include "mem/CTLMemoryPool.h"
#include "mem/TLAllocator.h"
#include "thread/CSingleLock.h"

namespace pendrel {

CTLMemHook g_MemHook;

namespace {

constexpr int kStackWords = 40;
constexpr int kStackFrames = 20;
constexpr int kSkippedFrames = 3;

// GBK text: "内存分配信息: \n分配次数=%lu\n释放次数=%lu\n总分配内存数=%lu\n总释放内存数=%lu\n
// 未释放的内存=%lu\n". The counters are written whole: a long-running process passes 2^31 bytes.
constexpr char kCountersFormat[] =
    "\xc4\xda\xb4\xe6\xb7\xd6\xc5\xe4\xd0\xc5\xcf\xa2: \n"
    "\xb7\xd6\xc5\xe4\xb4\xce\xca\xfd=%lu\n"
    "\xca\xcd\xb7\xc5\xb4\xce\xca\xfd=%lu\n"
    "\xd7\xdc\xb7\xd6\xc5\xe4\xc4\xda\xb4\xe6\xca\xfd=%lu\n"
    "\xd7\xdc\xca\xcd\xb7\xc5\xc4\xda\xb4\xe6\xca\xfd=%lu\n"
    "\xce\xb4\xca\xcd\xb7\xc5\xb5\xc4\xc4\xda\xb4\xe6=%lu\n";
// GBK text: "\n内存泄漏检查信息\n泄漏的内存句柄数: %d\n"
constexpr char kLeakCountFormat[] =
    "\n\xc4\xda\xb4\xe6\xd0\xb9\xc2\xa9\xbc\xec\xb2\xe9\xd0\xc5\xcf\xa2\n"
    "\xd0\xb9\xc2\xa9\xb5\xc4\xc4\xda\xb4\xe6\xbe\xe4\xb1\xfa\xca\xfd: %d\n";
constexpr char kRecordFormat[] = "Index: %d\nAddr:%08lX\nSize:%d\nStack:\n";
constexpr char kFrameFormat[] = "%08lX %08lX %s\n";
constexpr char kRecordEnd[] = "-------------------------\n";

// Appends one piece of the report, formatted in a 4096-byte buffer.
void AppendFormatted(std::string& report, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void AppendFormatted(std::string& report, const char* format, ...) {
  char piece[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(piece, sizeof(piece), format, args);
  va_end(args);
  report += piece;
}

void AppendCounters(std::string& report) {
  unsigned long allocations = 0, releases = 0, requested = 0, released = 0;
  TL_GetOperationInfo(allocations, releases, requested, released);
  AppendFormatted(report, kCountersFormat, allocations, releases, requested, released,
                  requested - released);
}

void AppendRecord(std::string& report, int index, const MEM_INFO_RECORD& record) {
  AppendFormatted(report, kRecordFormat, index, reinterpret_cast<unsigned long>(record.address),
                  static_cast<int>(record.size));
  for (int frame = 0; frame < kStackFrames && record.stack[2 * frame] != 0; ++frame) {
    char symbol[1024] = "";
    TL_GetPCAddrInfo(record.stack[2 * frame], record.stack[2 * frame + 1], symbol,
                     sizeof(symbol));
    AppendFormatted(report, kFrameFormat, record.stack[2 * frame], record.stack[2 * frame + 1],
                    symbol);
  }
  report += kRecordEnd;
}

fastdelegate::FastDelegate3<int, void*, int, void> HookOf(CTLMemHook* hook) {
  fastdelegate::FastDelegate3<int, void*, int, void> delegate;
  delegate.bind(hook, &CTLMemHook::HandleAllocate);
  return delegate;
}

}  // namespace

CTLMemHook::CTLMemHook() = default;

CTLMemHook::~CTLMemHook() {
  if (g_funcAllocateFunc == HookOf(this)) {
    g_dwHookFlag = 0;
    g_funcAllocateFunc.clear();
  }
  Clear();
}

void CTLMemHook::HandleAllocate(int event, void* block, int size) {
  if (event != TL_HOOK_ALLOCATED && event != TL_HOOK_RELEASED) return;
  CSingleLock lock(&m_mutex, 1);
  if (event == TL_HOOK_RELEASED) {
    const auto found = m_records.find(block);
    if (found == m_records.end()) return;
    delete found->second;
    m_records.erase(found);
    return;
  }
  MEM_INFO_RECORD* record = new (std::nothrow) MEM_INFO_RECORD{block, size, {}};
  if (record == nullptr) return;
  TL_StackTrace(record->stack, kStackWords, kSkippedFrames, kStackFrames);
  try {
    const auto [slot, added] = m_records.try_emplace(block, record);
    if (!added) {
      delete slot->second;
      slot->second = record;
    }
  } catch (const std::bad_alloc&) {
    delete record;
  }
}

void CTLMemHook::Show_Memory_Leak() {
  CSingleLock lock(&m_mutex, 1);
  std::string report;
  AppendCounters(report);
  AppendFormatted(report, kLeakCountFormat, static_cast<int>(m_records.size()));
  int index = 0;
  for (const auto& entry : m_records) AppendRecord(report, ++index, *entry.second);
  TL_ReplaceFileContent("mem.log", report.data(), report.size());
}

void CTLMemHook::Clear() {
  CSingleLock lock(&m_mutex, 1);
  for (const auto& entry : m_records) delete entry.second;
  m_records.clear();
}

void TL_SetMemRunMode(int mode) {
  if ((mode & 1) == 0) return;
  // The pool is made first, so its teardown at exit comes after the report and the report
  // still reads its counters.
  CTLSingleton<CTLMemoryPool<char>, 0>::Instance();
  g_funcAllocateFunc = HookOf(&g_MemHook);
  g_dwHookFlag = TL_HOOK_ALLOCATED | TL_HOOK_RELEASED;
  static std::atomic<bool> registered{false};
  if (!registered.exchange(true)) std::atexit(&OnExit);
}

void TL_ShowCurrentMemInfo() { g_MemHook.Show_Memory_Leak(); }

void TL_EmptyMemAll() { g_MemHook.Clear(); }

void OnExit() {
  g_MemHook.Show_Memory_Leak();
  g_MemHook.Clear();
}

}  // namespace pendrel
