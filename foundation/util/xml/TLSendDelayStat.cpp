#include "util/xml/TLSendDelayStat.h"

#include <algorithm>
#include <atomic>

#include "thread/TLInterlocked.h"
#include "util/xml/CTLSendBuffer.h"

namespace pendrel {

namespace {

std::atomic<int> g_thresholdCount{0};
std::atomic<long> g_thresholds[TL_SEND_DELAY_MAX_THRESHOLDS];
// Indexed by bucket; slot 0 stays unused.
long volatile g_allCounts[TL_SEND_DELAY_MAX_BUCKET + 1];
long volatile g_pushCounts[TL_SEND_DELAY_MAX_BUCKET + 1];

int BucketOf(unsigned int delay, int count) {
  int index = 0;
  for (; index < count; ++index) {
    const long threshold = g_thresholds[index].load(std::memory_order_relaxed);
    if (threshold <= 0 || static_cast<long>(delay) <= threshold) break;
  }
  return index + 1;
}

bool IsBucket(int bucket) { return bucket >= 1 && bucket <= TL_SEND_DELAY_MAX_BUCKET; }

}  // namespace

void TL_SetSendDelayThresholds(const long* thresholds, int count) {
  const int kept = thresholds == nullptr ? 0 : std::clamp(count, 0, TL_SEND_DELAY_MAX_THRESHOLDS);
  // Off while the values change, so no buffer is counted against a half-written list.
  g_thresholdCount.store(0);
  for (int i = 0; i < kept; ++i) g_thresholds[i].store(thresholds[i], std::memory_order_relaxed);
  g_thresholdCount.store(kept);
}

int TL_GetSendDelayThresholdCount() { return g_thresholdCount.load(); }

void StatSendDelay(unsigned int delay, unsigned int flags) {
  const int count = g_thresholdCount.load();
  if (count == 0) return;
  const int bucket = BucketOf(delay, count);
  TL_InterlockedIncrement(&g_allCounts[bucket]);
  if (flags & TL_SENDBUF_PUSH) TL_InterlockedIncrement(&g_pushCounts[bucket]);
}

long TL_GetSendDelayCount(int bucket) {
  return IsBucket(bucket) ? TL_InterlockedExchangeAdd(&g_allCounts[bucket], 0) : 0;
}

long TL_GetSendDelayPushCount(int bucket) {
  return IsBucket(bucket) ? TL_InterlockedExchangeAdd(&g_pushCounts[bucket], 0) : 0;
}

}  // namespace pendrel
