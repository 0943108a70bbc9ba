#include "util/CProcessInfo.h"

#include "util/TLMachineInfo.h"

namespace pendrel {

int CProcessInfo::GetProcessCpu() { return TL_GetCpuUsage(); }

}  // namespace pendrel
