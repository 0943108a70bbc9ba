#pragma once
// Send-delay statistics of the network links. Every send buffer that is freed (sent, moved in
// parts, expired or emptied) reports how many milliseconds it waited since it was queued, and
// lands in one bucket of the thresholds in force:
//   bucket i (1 <= i <= count) for the first threshold i not below the delay,
//   bucket count + 1 for a delay above them all; the scan also ends at the first threshold that is
//   not positive (thresholds 10, 0, 50 give buckets 1 and 2 only).
// Each bucket has two counters: every freed buffer, and those sent with TL_SENDBUF_PUSH.
// No thresholds (the default) means nothing is counted. The counters are never reset.
//
// The link settings set the thresholds once and write the statistics lines from these counters.
// Thread safety: every function from any thread; counting is interlocked.

namespace pendrel {

constexpr int TL_SEND_DELAY_MAX_THRESHOLDS = 14;
constexpr int TL_SEND_DELAY_MAX_BUCKET = TL_SEND_DELAY_MAX_THRESHOLDS + 1;

// Takes the first 14 of count thresholds (milliseconds); null or count <= 0 clears them.
void TL_SetSendDelayThresholds(const long* thresholds, int count);
int TL_GetSendDelayThresholdCount();

// Counts one freed buffer that waited delay milliseconds and was sent with flags.
void StatSendDelay(unsigned int delay, unsigned int flags);

// The counters of bucket 1 .. TL_SEND_DELAY_MAX_BUCKET; 0 for any other bucket.
long TL_GetSendDelayCount(int bucket);
long TL_GetSendDelayPushCount(int bucket);

}  // namespace pendrel
