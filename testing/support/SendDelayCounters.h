#pragma once
// Sets the send-delay thresholds for the length of a test (none again afterwards) and reads the
// process-wide counters relative to the moment it was made, since they are never reset.
// One object at a time.

#include <initializer_list>
#include <vector>

namespace testsupport {

class SendDelayCounters {
 public:
  explicit SendDelayCounters(std::initializer_list<long> thresholds = {});
  ~SendDelayCounters();
  SendDelayCounters(const SendDelayCounters&) = delete;
  SendDelayCounters& operator=(const SendDelayCounters&) = delete;

  // Counted since construction, by bucket (1 ..); 0 outside the buckets.
  long Count(int bucket) const;
  long PushCount(int bucket) const;
  // Every bucket together.
  long Total() const;
  long PushTotal() const;

 private:
  std::vector<long> all_;
  std::vector<long> push_;
};

}  // namespace testsupport
