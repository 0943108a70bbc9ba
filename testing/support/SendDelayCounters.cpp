#include "support/SendDelayCounters.h"

#include "util/xml/TLSendDelayStat.h"

using namespace pendrel;

namespace testsupport {

SendDelayCounters::SendDelayCounters(std::initializer_list<long> thresholds)
    : all_(TL_SEND_DELAY_MAX_BUCKET + 1), push_(TL_SEND_DELAY_MAX_BUCKET + 1) {
  for (int bucket = 1; bucket <= TL_SEND_DELAY_MAX_BUCKET; ++bucket) {
    all_[bucket] = TL_GetSendDelayCount(bucket);
    push_[bucket] = TL_GetSendDelayPushCount(bucket);
  }
  TL_SetSendDelayThresholds(thresholds.begin(), static_cast<int>(thresholds.size()));
}

SendDelayCounters::~SendDelayCounters() { TL_SetSendDelayThresholds(nullptr, 0); }

long SendDelayCounters::Count(int bucket) const {
  if (bucket < 1 || bucket > TL_SEND_DELAY_MAX_BUCKET) return 0;
  return TL_GetSendDelayCount(bucket) - all_[bucket];
}

long SendDelayCounters::PushCount(int bucket) const {
  if (bucket < 1 || bucket > TL_SEND_DELAY_MAX_BUCKET) return 0;
  return TL_GetSendDelayPushCount(bucket) - push_[bucket];
}

long SendDelayCounters::Total() const {
  long total = 0;
  for (int bucket = 1; bucket <= TL_SEND_DELAY_MAX_BUCKET; ++bucket) total += Count(bucket);
  return total;
}

long SendDelayCounters::PushTotal() const {
  long total = 0;
  for (int bucket = 1; bucket <= TL_SEND_DELAY_MAX_BUCKET; ++bucket) total += PushCount(bucket);
  return total;
}

}  // namespace testsupport
