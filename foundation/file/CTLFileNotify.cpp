#include "file/CTLFileNotify.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "file/CTLFileFind.h"
#include "file/TLFileError.h"
#include "file/TLPathUtil.h"
#include "file/TLWildcard.h"
#include "thread/CSingleLock.h"
#include "thread/TLEvent.h"
#include "thread/TLThread.h"
#include "util/mfcport/CString.h"

namespace pendrel {

namespace {

constexpr unsigned int kMethodMask = 0xF;
constexpr unsigned int kPeriodicScan = 1;
constexpr auto kScanPeriod = std::chrono::milliseconds(10000);
constexpr auto kStopGrace = std::chrono::milliseconds(2000);
// Writes settle for this long before a change is reported.
constexpr long kSettleSeconds = 5;

void CopyText(char* target, std::size_t size, const char* text, std::size_t length) {
  const std::size_t n = std::min(length, size - 1);
  std::memcpy(target, text, n);
  target[n] = 0;
}

_DIRECTORY_INFO* ToInfo(unsigned long watch) { return reinterpret_cast<_DIRECTORY_INFO*>(watch); }

bool IsCurrentThread(void* thread) {
  return thread != nullptr &&
         pthread_equal(pthread_self(), static_cast<pthread_t>(reinterpret_cast<unsigned long>(thread))) != 0;
}

}  // namespace

CTLFileNotify::CTLFileNotify(unsigned int mode)
    : m_hThread(nullptr), m_nMode(mode), m_nStop(1), m_bFinished(false) {}

CTLFileNotify::~CTLFileNotify() { StopWatch(); }

unsigned long CTLFileNotify::AddWatch(const char* path, unsigned int filter, unsigned int options,
                                      void* context, TLNotifyCallback callback) {
  if (path == nullptr || *path == 0) return 0;
  TL_mkdir(path);
  auto* info = new _DIRECTORY_INFO{};
  char whole[sizeof(info->directory)];
  CopyText(whole, sizeof(whole), path, std::strlen(path));
  const char* name = TL_FindFileName(whole);
  CopyText(info->directory, sizeof(info->directory), whole, static_cast<std::size_t>(name - whole));
  CopyText(info->pattern, sizeof(info->pattern), name, std::strlen(name));
  info->filter = filter;
  info->options = options;
  info->context = context;
  info->callback = callback;
  {
    CSingleLock lock(&m_lock, 1);
    if ((m_nMode & kMethodMask) == 0) m_nMode |= kPeriodicScan;
    m_watches.push_back(info);
  }
  StartWatcher();
  return reinterpret_cast<unsigned long>(info);
}

int CTLFileNotify::RemoveWatch(unsigned long watch) {
  if (watch == 0) return 0;
  bool wasLast = false;
  {
    CSingleLock lock(&m_lock, 1);
    auto found = std::find(m_watches.begin(), m_watches.end(), ToInfo(watch));
    if (found == m_watches.end()) return 0;
    delete *found;
    m_watches.erase(found);
    wasLast = m_watches.empty();
  }
  if (wasLast) EndWatch();
  return 1;
}

void CTLFileNotify::StartWatch() { StartWatcher(); }

bool CTLFileNotify::WatcherFinished() {
  std::lock_guard<std::mutex> guard(m_sleepMutex);
  return m_bFinished;
}

void CTLFileNotify::StartWatcher() {
  std::lock_guard<std::mutex> control(m_threadMutex);
  if (m_hThread != nullptr) {
    if (!WatcherFinished()) return;
    // It ended on its own (its list ran empty): collect it before starting another.
    TL_WaitThread(m_hThread, 0);
    m_hThread = nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(m_sleepMutex);
    m_nStop = 0;
    m_bFinished = false;
  }
  m_hThread = TL_CreateThread(&CTLFileNotify::HandleDirectoryChange, this, nullptr);
  if (m_hThread == nullptr) m_nStop = 1;
}

int CTLFileNotify::EndWatch() {
  std::lock_guard<std::mutex> control(m_threadMutex);
  {
    std::lock_guard<std::mutex> guard(m_sleepMutex);
    m_nStop = 1;
  }
  m_wake.notify_all();
  // A callback stopping its own watcher cannot join itself: the loop ends after this scan.
  if (m_hThread == nullptr || IsCurrentThread(m_hThread)) return 0;
  {
    std::unique_lock<std::mutex> guard(m_sleepMutex);
    m_wake.wait_for(guard, kStopGrace, [this] { return m_bFinished; });
  }
  // Joins a finished watcher; cancels one that is still running only as the last resort.
  const bool joined = TL_WaitThread(m_hThread, m_bFinished, 0);
  void* thread = m_hThread;
  m_hThread = nullptr;
  TL_CloseHandle(thread);
  return joined ? 1 : 0;
}

void CTLFileNotify::StopWatch() {
  EndWatch();
  CSingleLock lock(&m_lock, 1);
  for (_DIRECTORY_INFO* info : m_watches) delete info;
  m_watches.clear();
}

bool CTLFileNotify::IsWatching() const {
  auto* self = const_cast<CTLFileNotify*>(this);
  std::lock_guard<std::mutex> control(self->m_threadMutex);
  return m_hThread != nullptr && !self->WatcherFinished();
}

unsigned int CTLFileNotify::PopFirstNotifyItem(unsigned long watch, char* buffer, int size) {
  return PopNotifyItem(watch, buffer, size, 0);
}

unsigned int CTLFileNotify::PopLastNotifyItem(unsigned long watch, char* buffer, int size) {
  return PopNotifyItem(watch, buffer, size, 1);
}

unsigned int CTLFileNotify::PopNotifyItem(unsigned long watch, char* buffer, int size, int newest) {
  CSingleLock lock(&m_lock, 1);
  _DIRECTORY_INFO* info = ToInfo(watch);
  if (!IsValidDirectoryInfo(info) || info->queue.empty()) return 0;
  const _FILE_NOTIFY_ITEM item = newest != 0 ? info->queue.back() : info->queue.front();
  if (newest != 0)
    info->queue.pop_back();
  else
    info->queue.pop_front();
  if (buffer != nullptr && size > 0) std::strncpy(buffer, item.name, static_cast<std::size_t>(size));
  return item.action;
}

int CTLFileNotify::CheckNotifyItem(unsigned long watch) {
  CSingleLock lock(&m_lock, 1);
  _DIRECTORY_INFO* info = ToInfo(watch);
  return IsValidDirectoryInfo(info) ? static_cast<int>(info->queue.size()) : 0;
}

void CTLFileNotify::ClearNotifyItem(unsigned long watch) {
  CSingleLock lock(&m_lock, 1);
  _DIRECTORY_INFO* info = ToInfo(watch);
  if (IsValidDirectoryInfo(info)) info->queue.clear();
}

bool CTLFileNotify::IsValidDirectoryInfo(_DIRECTORY_INFO* info) const {
  return info != nullptr && std::find(m_watches.begin(), m_watches.end(), info) != m_watches.end();
}

void CTLFileNotify::SetClock(std::function<long()> clock) {
  CSingleLock lock(&m_lock, 1);
  m_clock = std::move(clock);
}

long CTLFileNotify::Now() { return m_clock ? m_clock() : static_cast<long>(std::time(nullptr)); }

void CTLFileNotify::ScanNow() {
  CSingleLock lock(&m_lock, 1);
  const long now = Now();
  // A callback may remove watches: walk a copy and skip the ones gone.
  const std::vector<_DIRECTORY_INFO*> watches(m_watches.begin(), m_watches.end());
  for (_DIRECTORY_INFO* info : watches) {
    if (!IsValidDirectoryInfo(info)) continue;
    if (info->latestTime == 0) info->latestTime = now;
    const long since = info->latestTime;
    ScanDir(info, info->directory, since, info->latestTime, now - kSettleSeconds);
  }
}

int CTLFileNotify::ScanDir(_DIRECTORY_INFO* info, const char* directory, long since, long& latest,
                           long until) {
  CTLFileFind find;
  if (find.FindFile(directory, "*") != 0) return 0;
  int changes = 0;
  for (;;) {
    const int step = find.FindNextFile();
    if (step != 0 && step != TL_FILE_NOT_FOUND) break;
    if (find.IsDirectory()) {
      if (!find.IsDots() && (info->options & TL_WATCH_SUBTREE) != 0) {
        CString sub = find.GetFilePath();
        sub += '/';
        changes += ScanDir(info, sub, since, latest, until);
      }
    } else {
      const long written = find.GetLastWriteTime();
      if (since < written && written < until) {
        latest = std::max(latest, written);
        HandleChangeNotify(info, find.GetFilePath(), TL_FILE_ACTION_MODIFIED);
        ++changes;
      }
    }
    if (step != 0 || !IsValidDirectoryInfo(info)) break;
  }
  return changes;
}

void CTLFileNotify::HandleChangeNotify(_DIRECTORY_INFO* info, const CString& path, unsigned int action) {
  if (info->pattern[0] != 0 && PathMatchSpec(TL_FindFileName(path), info->pattern) == 0) return;
  if (info->callback != nullptr) {
    info->callback(info->context, action, path);
    return;
  }
  const bool queued = std::any_of(info->queue.begin(), info->queue.end(),
                                  [&](const _FILE_NOTIFY_ITEM& item) { return path.Compare(item.name) == 0; });
  if (queued) return;
  _FILE_NOTIFY_ITEM item{};
  item.action = action;
  CopyText(item.name, sizeof(item.name), path, static_cast<std::size_t>(path.GetLength()));
  info->queue.push_back(item);
}

bool CTLFileNotify::SleepBetweenScans() {
  std::unique_lock<std::mutex> guard(m_sleepMutex);
  return !m_wake.wait_for(guard, kScanPeriod, [this] { return m_nStop != 0; });
}

void CTLFileNotify::HandleDirectoryChange_ScanDir() {
  while (m_nStop == 0) {
    ScanNow();
    if (!SleepBetweenScans()) break;
    CSingleLock lock(&m_lock, 1);
    if (m_watches.empty()) break;
  }
}

void* CTLFileNotify::HandleDirectoryChange(void* self) {
  auto* notify = static_cast<CTLFileNotify*>(self);
  if ((notify->m_nMode & kMethodMask) == kPeriodicScan) notify->HandleDirectoryChange_ScanDir();
  {
    std::lock_guard<std::mutex> guard(notify->m_sleepMutex);
    notify->m_nStop = 1;
    TL_SetThreadFlag(notify->m_bFinished, true);  // TL_WaitThread reads it without the lock
  }
  notify->m_wake.notify_all();
  return nullptr;
}

}  // namespace pendrel
