#include "util/TLMachineInfo.h"

#include <mntent.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace pendrel {

namespace {

constexpr unsigned long long kMiB = 1048576;

struct CpuTicks {
  unsigned long long user = 0, nice = 0, system = 0, idle = 0;
  unsigned long long Busy() const { return user + nice + system; }
  unsigned long long Total() const { return Busy() + idle; }
};

struct CpuRecord {
  CpuTicks current;
  CpuTicks previous;
  int index = 0;
};

std::mutex g_cpuLock;
std::vector<CpuRecord>* pCpu = nullptr;  // made on the first successful read, kept
int nCpu_tot = 0;

// The "cpuN" lines of /proc/stat.
bool ReadCpuTicks(std::vector<CpuTicks>& ticks) {
  FILE* stat = fopen("/proc/stat", "re");
  if (stat == nullptr) return false;
  char line[512];
  while (fgets(line, sizeof line, stat) != nullptr) {
    CpuTicks t;
    int index = 0;
    if (sscanf(line, "cpu%d %llu %llu %llu %llu", &index, &t.user, &t.nice, &t.system,
               &t.idle) == 5) {
      ticks.push_back(t);
    }
  }
  fclose(stat);
  return !ticks.empty();
}

}  // namespace

int TL_GetNumberOfCpu() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

int TL_GetCpuUsage() {
  std::vector<CpuTicks> ticks;
  if (!ReadCpuTicks(ticks)) return 0;
  std::lock_guard<std::mutex> lock(g_cpuLock);
  if (pCpu == nullptr) {
    nCpu_tot = static_cast<int>(ticks.size());
    pCpu = new std::vector<CpuRecord>(ticks.size());
    for (int i = 0; i < nCpu_tot; ++i) (*pCpu)[i].index = i;
  }
  unsigned long long busy = 0, total = 0, oldBusy = 0, oldTotal = 0;
  for (int i = 0; i < nCpu_tot && i < static_cast<int>(ticks.size()); ++i) {
    CpuRecord& record = (*pCpu)[i];
    record.current = ticks[i];
    busy += record.current.Busy();
    total += record.current.Total();
    oldBusy += record.previous.Busy();
    oldTotal += record.previous.Total();
    record.previous = record.current;
  }
  if (total <= oldTotal || busy < oldBusy) return 0;
  return static_cast<int>(static_cast<double>(busy - oldBusy) / static_cast<double>(total - oldTotal) * 100);
}

int TL_GetMemoryInfo(unsigned int& total, unsigned int&, unsigned int&, unsigned int&) {
  struct sysinfo info{};
  if (sysinfo(&info) != 0) return -1;
  const unsigned long long bytes =
      static_cast<unsigned long long>(info.totalram) * (info.mem_unit != 0 ? info.mem_unit : 1);
  total = bytes > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
  return 0;
}

unsigned int TL_GetProcessMemory(void*, long) {
  FILE* statm = fopen("/proc/self/statm", "re");
  if (statm == nullptr) return 0;
  unsigned long long size = 0, resident = 0;
  const int read = fscanf(statm, "%llu %llu", &size, &resident);
  fclose(statm);
  if (read != 2) return 0;
  return static_cast<unsigned int>(resident * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)));
}

int TL_GetDiskInfo(char* text, int size) {
  if (text == nullptr || size <= 0) return 0;
  text[0] = '\0';
  FILE* mounts = setmntent("/proc/self/mounts", "re");
  if (mounts == nullptr) return 0;
  int written = 0;
  mntent entry{};
  char strings[4096];
  while (getmntent_r(mounts, &entry, strings, sizeof strings) != nullptr) {
    struct statvfs fs{};
    if (statvfs(entry.mnt_dir, &fs) != 0) continue;
    const int available = static_cast<int>(fs.f_bavail * fs.f_frsize / kMiB);
    const int whole = static_cast<int>(fs.f_blocks * fs.f_frsize / kMiB);
    const int length = snprintf(nullptr, 0, "%s %d/%d|", entry.mnt_dir, available, whole);
    if (length < 0 || written + length >= size) break;
    snprintf(text + written, static_cast<size_t>(size - written), "%s %d/%d|", entry.mnt_dir,
             available, whole);
    written += length;
  }
  endmntent(mounts);
  return written;
}

unsigned int TL_GetDiskFreeinfo(const char* path) {
  struct statvfs fs{};
  if (path == nullptr || statvfs(path, &fs) != 0) return 0;
  return static_cast<unsigned int>(fs.f_bavail * fs.f_frsize / kMiB);
}

}  // namespace pendrel
