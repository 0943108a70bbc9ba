/*
 * Resets the kernel's high-water mark at construction and reads the resident size at that moment
 * as the base; Peak later subtracts that base from the mark.
 */
#include "support/ResidentPeakMeter.h"

#include <fstream>
#include <string>

namespace testsupport {

namespace {

// A "Name:   123 kB" line of /proc/self/status in bytes, -1 when missing.
long long StatusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The line must start with the name and a colon; stoll skips the spaces and stops at " kB", so
    // "VmHWM:   2048 kB" gives 2097152.
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1)) * 1024;
  }
  return -1;
}

bool ResetHighWaterMark() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace

ResidentPeakMeter::ResidentPeakMeter() {
  if (ResetHighWaterMark()) base_ = StatusBytes("VmRSS");
}

long long ResidentPeakMeter::Peak() const {
  const long long mark = StatusBytes("VmHWM");
  return Valid() && mark >= 0 ? mark - base_ : -1;
}

}  // namespace testsupport
