/*
 * Trims both pool instances in turn, each under its own mutex, so no allocation on another thread
 * touches that pool during the trim.
 */
#include "support/ProcessPoolTrim.h"

#include <mutex>

#include "mem/SmallObjAllocator.h"

namespace testsupport {

void TrimProcessPools() {
  for (pendrel::SmallObjAllocator* pool : {&pendrel::SmallObjAllocator::Instance(8192, 1016, 4),
                                           &pendrel::SmallObjAllocator::Instance(4096, 36, 36)}) {
    std::lock_guard<std::mutex> lock(pool->GetMutex());
    pool->TrimExcessMemory();
  }
}

}  // namespace testsupport
