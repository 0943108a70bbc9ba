#pragma once
// Probes of System V shared memory for the tests of shared blocks.

#include <string>

namespace testsupport {

// Why System V shared memory cannot be used here (shmget answers ENOSYS or EPERM); empty when it
// can. Tests skip with this text.
std::string SysVShareMemUnavailable();

// The id of the System V segment this process has mapped over address (from /proc/self/maps),
// -1 when there is none.
int SysVSegmentIdAt(const void* address);

// True while the segment id exists.
bool SysVSegmentExists(int id);

}  // namespace testsupport
