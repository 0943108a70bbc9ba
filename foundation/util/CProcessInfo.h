#pragma once
// Figures of one process; only the machine-wide processor load is measured.

namespace pendrel {

class CProcessInfo {
 public:
  CProcessInfo() = default;
  virtual ~CProcessInfo() = default;

  // TL_GetCpuUsage(), the machine-wide figure.
  int GetProcessCpu();
};

}  // namespace pendrel
