#include "util/TLLogEvent.h"

#include <syslog.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "file/TLPathUtil.h"
#include "thread/TLInterlocked.h"
#include "util/CStringSource.h"
#include "util/CTLLogChannel.h"
#include "util/CWriteLogThread.h"
#include "util/mfcport/CString.h"

namespace pendrel {

namespace {

constexpr unsigned int kDefaultFlags = 0x330000;
constexpr char kDefaultPath[] = "pendrel.log";
constexpr unsigned int kWriterStopMs = 2000;

// Slots are read under the shared lock and changed under the exclusive one, so a channel taken
// out of its slot is no longer in use by any writer or check once the exclusive lock was had.
std::shared_mutex g_tableLock;
CTLLogChannel* g_pLogChannel[TL_LOG_CHANNELS] = {};
long volatile g_nCurrentChannel = 0;

std::mutex g_writerLock;
CWriteLogThread* g_LogThread = nullptr;
pid_t g_writerProcess = 0;  // the process that started g_LogThread

std::atomic<TLLogClock> g_logClock{nullptr};

// The folder channel 0 is made in by its first write; empty: the current directory. Under
// g_tableLock.
std::string g_defaultFolder;
constexpr size_t kMaxPathLength = 255;

// Checks run one at a time, each reading the day and applying it before the next reads: a check
// that read the day just before midnight would otherwise move channels back to that day after
// another had moved them on.
std::mutex g_checkLock;

// A forked child inherits the writer object but not its thread: it must neither join nor delete
// it. Called under g_writerLock.
void ForgetWriterOfOtherProcess() {
  if (g_LogThread != nullptr && g_writerProcess != getpid()) g_LogThread = nullptr;
}

void StartWriter() {
  std::lock_guard<std::mutex> lock(g_writerLock);
  ForgetWriterOfOtherProcess();
  if (g_LogThread == nullptr) g_LogThread = new CWriteLogThread;
  if (!g_LogThread->IsRunning()) {
    g_LogThread->Start();
    g_writerProcess = getpid();
  }
}

void StopWriter() {
  std::lock_guard<std::mutex> lock(g_writerLock);
  ForgetWriterOfOtherProcess();
  if (g_LogThread != nullptr) g_LogThread->Stop(kWriterStopMs);
  delete g_LogThread;
  g_LogThread = nullptr;
}

// Lines still queued when the process ends reach their files. The channels stay, for whatever
// logs later in the exit.
void WriteOutAtExit() {
  StopWriter();
  std::shared_lock<std::shared_mutex> lock(g_tableLock);
  for (CTLLogChannel* channel : g_pLogChannel) {
    if (channel != nullptr) channel->WriteLogBuffer();
  }
}

CTLLogChannel* NewChannel(unsigned int flags, const char* path) {
  static std::once_flag exitHook;
  std::call_once(exitHook, [] { std::atexit(WriteOutAtExit); });
  char full[CTLLogChannel::kPathSize];
  if (TL_GetFileFullPath(full, path) == 0) path = full;
  auto* channel = new CTLLogChannel;
  if (channel->InitLogChannel(flags, path) == 0) return channel;
  delete channel;
  return nullptr;
}

CTLLogChannel* TakeSlot(int channel) {
  std::unique_lock<std::shared_mutex> lock(g_tableLock);
  CTLLogChannel* taken = g_pLogChannel[channel];
  g_pLogChannel[channel] = nullptr;
  return taken;
}

// Runs use on the channel under the shared table lock; channel 0 is made by its first use.
template <class Use>
void WithChannel(int channel, Use use) {
  if (channel < 0 || channel >= TL_LOG_CHANNELS) return;
  {
    std::shared_lock<std::shared_mutex> lock(g_tableLock);
    if (g_pLogChannel[channel] != nullptr) return use(*g_pLogChannel[channel]);
  }
  if (channel != 0) return;
  {
    std::unique_lock<std::shared_mutex> lock(g_tableLock);
    if (g_pLogChannel[0] == nullptr) {
      const std::string path = g_defaultFolder.empty() ? kDefaultPath : g_defaultFolder + '/' + kDefaultPath;
      g_pLogChannel[0] = NewChannel(kDefaultFlags, path.c_str());
    }
  }
  std::shared_lock<std::shared_mutex> lock(g_tableLock);
  if (g_pLogChannel[0] != nullptr) use(*g_pLogChannel[0]);
}

void Write(int channel, const void* data, int length, const char* text) {
  WithChannel(channel, [&](CTLLogChannel& c) { c.WriteLogData(data, length, text); });
}

void WriteText(int channel, const char* text) {
  if (text != nullptr && *text != '\0') Write(channel, nullptr, 0, text);
}

void WriteFormatted(int channel, const char* format, va_list args) {
  if (format == nullptr) return;
  CString text;
  text.FormatV(format, args);
  WriteText(channel, text);
}

void WriteLeveled(unsigned int level, int channel, const char* text) {
  if (text != nullptr && *text == '\0') return;
  WithChannel(channel, [&](CTLLogChannel& c) {
    if ((level & TL_LOG_LEVEL_MASK) <= (c.GetFlags() & TL_LOG_LEVEL_MASK)) {
      c.WriteLogData(nullptr, 0, text);
    }
  });
}

void WriteLeveledFormatted(unsigned int level, int channel, const char* format, va_list args) {
  CString text;
  if (format != nullptr) text.FormatV(format, args);
  WriteLeveled(level, channel, format != nullptr ? text.c_str() : nullptr);
}

}  // namespace

int TL_SetDefaultLogEventMode(unsigned int flags, const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  {
    std::unique_lock<std::shared_mutex> lock(g_tableLock);
    if (g_pLogChannel[0] != nullptr) {
      g_pLogChannel[0]->ChangeLogChannel(flags, path);
    } else {
      g_pLogChannel[0] = NewChannel(flags, path);
    }
  }
  StartWriter();
  return 0;
}

int TL_SetDefaultLogFolder(const char* folder) {
  const std::string given = folder != nullptr ? folder : "";
  // Room for the dated name, which is longer than the default one by the date text.
  if (given.size() + 1 + sizeof kDefaultPath + 12 > kMaxPathLength) return -1;
  std::unique_lock<std::shared_mutex> lock(g_tableLock);
  g_defaultFolder = given;
  return 0;
}

int TL_SetLogEventMode(unsigned int flags, const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  long index = 0;
  do {
    index = TL_InterlockedRead(&g_nCurrentChannel);
    if (index >= TL_LOG_CHANNELS - 1) return -3;
  } while (TL_InterlockedCompareExchange(&g_nCurrentChannel, index + 1, index) != index);
  ++index;
  CTLLogChannel* channel = NewChannel(flags, path);
  {
    std::unique_lock<std::shared_mutex> lock(g_tableLock);
    g_pLogChannel[index] = channel;
  }
  StartWriter();
  return static_cast<int>(index);
}

int TL_CloseLogEvent(int channel) {
  if (channel >= TL_LOG_CHANNELS) return 0;
  if (channel >= 0) {
    delete TakeSlot(channel);  // the destructor writes the queue
    return 0;
  }
  StopWriter();
  CTLLogChannel* taken[TL_LOG_CHANNELS] = {};
  {
    std::unique_lock<std::shared_mutex> lock(g_tableLock);
    for (int i = 0; i < TL_LOG_CHANNELS; ++i) {
      taken[i] = g_pLogChannel[i];
      g_pLogChannel[i] = nullptr;
    }
    TL_InterlockedExchange(&g_nCurrentChannel, 0);
  }
  for (CTLLogChannel* c : taken) delete c;
  return 0;
}

void TL_LogEvent(const char* text) { WriteText(0, text); }
void TL_LogEvent(int channel, const char* text) { WriteText(channel, text); }

void TL_LogEventV(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(0, format, args);
  va_end(args);
}

void TL_LogEventV(int channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(channel, format, args);
  va_end(args);
}

void TL_LogEventS(const char* source, const char* id) { WriteText(0, TL_LoadString(id, source)); }

void TL_LogEventS(int channel, const char* source, const char* id) {
  WriteText(channel, TL_LoadString(id, source));
}

void TL_LogEventSV(const char* source, const char* id, ...) {
  va_list args;
  va_start(args, id);
  WriteFormatted(0, TL_LoadString(id, source), args);
  va_end(args);
}

void TL_LogEventSV(int channel, const char* source, const char* id, ...) {
  va_list args;
  va_start(args, id);
  WriteFormatted(channel, TL_LoadString(id, source), args);
  va_end(args);
}

void TL_LevelLogEvent(unsigned int level, int channel, const char* text) {
  WriteLeveled(level, channel, text);
}

void TL_LevelLogEventV(unsigned int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLeveledFormatted(level, 0, format, args);
  va_end(args);
}

void TL_LevelLogEventV(unsigned int level, int channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLeveledFormatted(level, channel, format, args);
  va_end(args);
}

void TL_LogData(int channel, const void* data, int length, const char* text) {
  if (data != nullptr && length > 0) Write(channel, data, length, text);
}

void TL_LogSysEvent(char*, const char* format, ...) {
  if (format == nullptr) return;
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  syslog(LOG_CRIT, "%s", text.c_str());
}

TLLogClock TL_SetLogClock(TLLogClock clock) { return g_logClock.exchange(clock); }

time_t TL_GetLogTime() {
  const TLLogClock clock = g_logClock.load();
  return clock != nullptr ? clock() : time(nullptr);
}

void TL_GetLogDateText(char (&date)[13]) {
  const time_t now = TL_GetLogTime();
  tm local{};
  localtime_r(&now, &local);
  char text[32];
  snprintf(text, sizeof text, "%d%02d%02d_000", local.tm_year + 1900, local.tm_mon + 1,
           local.tm_mday);
  snprintf(date, sizeof date, "%.12s", text);
}

void TL_CheckLogChannels() {
  std::lock_guard<std::mutex> checking(g_checkLock);
  char today[13];
  TL_GetLogDateText(today);
  std::shared_lock<std::shared_mutex> lock(g_tableLock);
  const long handedOut = TL_InterlockedRead(&g_nCurrentChannel);
  const long last = handedOut < TL_LOG_CHANNELS ? handedOut : TL_LOG_CHANNELS - 1;
  for (long i = 0; i <= last; ++i) {
    if (g_pLogChannel[i] != nullptr) g_pLogChannel[i]->CheckChannel(today);
  }
}

}  // namespace pendrel
