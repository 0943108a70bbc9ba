#pragma once
// Processor, memory and disk figures of the machine and the process. Thread safety: any thread
// (TL_GetCpuUsage keeps its previous counts under its own lock).

namespace pendrel {

// Processors online.
int TL_GetNumberOfCpu();
// Whole percent (0-100) of non-idle processor time over all processors since the previous call
// (since start-up on the first); 0 when the counts cannot be read or nothing has elapsed.
int TL_GetCpuUsage();
// total = the physical memory in bytes, saturated at 0xFFFFFFFF; the other three are not
// written. 0, or -1 when it cannot be had.
int TL_GetMemoryInfo(unsigned int& total, unsigned int& unused1, unsigned int& unused2,
                     unsigned int& unused3);
// Resident memory of the calling process in bytes, low 32 bits; 0 when it cannot be read.
unsigned int TL_GetProcessMemory(void* process, long flags);
// Writes "mount-point available/total|" (MiB) per mounted file system into text, only whole
// entries that fit before the terminating NUL; returns the characters written.
int TL_GetDiskInfo(char* text, int size);
// Available MiB (to a user) of the file system holding path; 0 when it cannot be queried.
unsigned int TL_GetDiskFreeinfo(const char* path);

}  // namespace pendrel
