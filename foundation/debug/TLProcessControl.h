#pragma once
// Process files of the fault handler: argument lists, pid files, the program's mode.
// Thread safety: any thread.

namespace pendrel {

// The arguments of process pid from /proc/PID/cmdline: a pooled list of a copy of first, the
// process's arguments after its command name, and null; count receives the entries including
// the null. Null (count 0) when the process is missing or has no command line. Release the
// texts with TL_FreePidCmdline, then the list with TL_Deallocate.
char** TL_GetPidCmdline(int pid, const char* first, int& count);
// Releases the first count texts of list that are not null and sets them to null.
void TL_FreePidCmdline(char** list, int count);
// Adds execute permission for owner, group and others; 1 on success, 0 otherwise.
int SetExecuteAttrib(const char* path);
// -1 when the pid file cannot be opened; 0 after removing a file whose process no longer
// exists; 1 while it does.
int CheckPidIsExist(const char* path);

}  // namespace pendrel
