#pragma once

namespace testsupport {

// Releases the chunk memory that the library's two pool instances keep aside (and their empty
// chunks). The memory kept aside counts against one limit for the whole process, so a test that
// needs room to keep its own, or that leaves batches behind, calls this.
void TrimProcessPools();

}  // namespace testsupport
