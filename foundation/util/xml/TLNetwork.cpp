#include "util/xml/TLNetwork.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "thread/CSingleLock.h"
#include "thread/TLThread.h"
#include "util/TLLogEvent.h"
#include "util/TLMachineInfo.h"
#include "util/TLSpliteString.h"
#include "util/TLSysClock.h"
#include "util/mfcport/CString.h"
#include "util/xml/TLNetCodes.h"
#include "util/xml/TLNetState.h"
#include "util/xml/TLSendDelayStat.h"
#include "util/xml/inifile.h"
#include "util/xml/socket_link.h"

namespace pendrel {
namespace {

constexpr int kPathSize = 260;

struct TLNetSettings {
  CMutex lock;
  char path[kPathSize] = {};
  std::atomic<unsigned int> tcpOptions{0};
  std::atomic<int> logChannel{-1};
  CString logName;
  std::atomic<long> writeInterval{0};
  std::atomic<bool> delayTimerStarted{false};
  std::atomic<unsigned int> lastDelayLine{0};
};

// Never destroyed: workers and the check thread may read it while the process exits.
TLNetSettings& Settings() {
  static TLNetSettings* settings = new TLNetSettings();
  return *settings;
}

TLCheckThread g_checkThread;

// Each value comes from a fresh read of the file, as the file may change between reads.
CString ReadTcpText(const char* key) {
  TLNetSettings& settings = Settings();
  CSingleLock lock(&settings.lock, 1);
  if (settings.path[0] == 0) return CString();
  CTLIniFile ini;
  ini.init_dic_from_file(settings.path);
  return ini.get_data("TCP", key, "");
}

long ReadTcpNumber(const char* key, long defaultValue) {
  const CString text = ReadTcpText(key);
  return text.IsEmpty() ? defaultValue : std::atol(text);
}

void ConfigureLogChannel(const CString& name) {
  TLNetSettings& settings = Settings();
  if (name.IsEmpty()) {
    settings.logChannel.store(-1);
    return;
  }
  // Channels are never handed out twice: re-reading the same name keeps its channel.
  if (settings.logChannel.load() >= 0 && settings.logName.Compare(name) == 0) return;
  const int channel = TL_SetLogEventMode(TL_LOG_DAYFILE | TL_LOG_TIME | TL_LOG_IDS, name);
  settings.logChannel.store(channel >= 0 ? channel : -1);
  settings.logName = name;
}

void ConfigureSendDelay(const CString& text) {
  long thresholds[TL_SEND_DELAY_MAX_THRESHOLDS] = {};
  int count = 0;
  if (!text.IsEmpty()) {
    TL_SpliteString(static_cast<const char*>(text), ',', [&](const char* piece) {
      if (count < TL_SEND_DELAY_MAX_THRESHOLDS) thresholds[count++] = std::atol(piece);
    });
  }
  TL_SetSendDelayThresholds(thresholds, count);
}

}  // namespace

std::atomic<long> g_lAcceptCount{0};
std::atomic<long> g_lAcceptTime{0};

int CTLSocketLink::ReadThreadCount() {
  const long count = ReadTcpNumber("ThreadCount", 0);
  return count > 0 ? static_cast<int>(count) : TL_GetNumberOfCpu();
}

int TL_NetConfig() {
  TLNetSettings& settings = Settings();
  const long nonagle = ReadTcpNumber("Nonagle", 1);
  settings.tcpOptions.store(nonagle == 1 ? TL_TCP_NODELAY_OPTION : 0);
  ConfigureLogChannel(ReadTcpText("LogFileName"));
  ConfigureSendDelay(ReadTcpText("SendDelay"));
  long interval = 0;
  if (TL_GetSendDelayThresholdCount() > 0 && settings.logChannel.load() >= 0)
    interval = ReadTcpNumber("WriteSendDelayTime", 0);
  settings.writeInterval.store(interval > 0 ? interval : 0);
  settings.delayTimerStarted.store(false);
  return 0;
}

int TL_NetInitialize(const char* path) {
  TLNetSettings& settings = Settings();
  if (path != nullptr && *path != 0) {
    CSingleLock lock(&settings.lock, 1);
    std::snprintf(settings.path, sizeof(settings.path), "%s", path);
  }
  TL_NetConfig();
  const int result = CTLSocketLink::SOCKET_Initialize();
  if (result != 0) return result;
  if (TL_NetStartCheckThread() != 0) {
    CTLSocketLink::SOCKET_Close();
    return TL_NET_START_FAILED;
  }
  return 0;
}

int TL_NetStartCheckThread() {
  if (g_checkThread.handle != nullptr) return 0;
  TL_SetThreadFlag(g_checkThread.timeToKill, false);
  TL_SetThreadFlag(g_checkThread.exited, false);
  g_checkThread.handle = TL_CreateThread(&CTLSocketLink::ThreadCheckFunc, &g_checkThread, nullptr);
  return g_checkThread.handle != nullptr ? 0 : TL_NET_START_FAILED;
}

void TL_NetStopCheckThread() {
  if (g_checkThread.handle == nullptr) return;
  TL_SetThreadFlag(g_checkThread.timeToKill, true);
  TL_WaitThread(g_checkThread.handle, g_checkThread.exited, 2000);
  g_checkThread.handle = nullptr;
  TL_SetThreadFlag(g_checkThread.timeToKill, false);
}

int TL_NetClose() {
  TL_NetStopCheckThread();
  CTLSocketLink::SOCKET_Close();
  return 0;
}

const char* TL_NetSettingsPath() { return Settings().path; }
unsigned int TL_NetTcpOptions() { return Settings().tcpOptions.load(); }
int TL_NetLogChannel() { return Settings().logChannel.load(); }
long TL_NetWriteSendDelayTime() { return Settings().writeInterval.load(); }
int TL_NetWorkerCount() { return g_netWorkers.count; }

void WriteSendDelay() {
  TLNetSettings& settings = Settings();
  const long interval = settings.writeInterval.load();
  if (interval == 0) return;
  const unsigned int now = TL_GetTickTime();
  if (!settings.delayTimerStarted.exchange(true)) {
    settings.lastDelayLine.store(now);
    return;
  }
  if (now - settings.lastDelayLine.load() < static_cast<unsigned int>(interval) * 1000u) return;
  CString line("Delay,");
  const int buckets = TL_GetSendDelayThresholdCount() + 1;
  for (int bucket = 1; bucket <= buckets; ++bucket) {
    char pair[64];
    std::snprintf(pair, sizeof(pair), "%ld,%ld,", TL_GetSendDelayCount(bucket), TL_GetSendDelayPushCount(bucket));
    line += pair;
  }
  line += "\r\n";
  TL_LogEvent(settings.logChannel.load(), line);
  settings.lastDelayLine.store(now);
}

void WriteNetErrorData(const char* format, ...) {
  const int channel = Settings().logChannel.load();
  if (channel < 0) return;
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  TL_LogEvent(channel, text);
}

}  // namespace pendrel
