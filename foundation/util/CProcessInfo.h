#pragma once
// Figures of one process; only the machine-wide processor load is measured.

#include <cstdint>

namespace pendrel {

class CProcessInfo {
 public:
  CProcessInfo() = default;
  virtual ~CProcessInfo() = default;

  // TL_GetCpuUsage(), the machine-wide figure.
  int GetProcessCpu();

 private:
  unsigned int m_nProcessID = 0;
  uint64_t m_counters[5] = {};
};

}  // namespace pendrel
