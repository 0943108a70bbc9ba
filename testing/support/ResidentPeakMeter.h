#pragma once
// The most resident memory the process held at once while the meter lives, above what it held
// when the meter was made: the kernel's high-water mark (/proc/self/status), which the meter
// resets (/proc/self/clear_refs). For memory the pool does not see (Qt's containers, say). The
// mark is the whole process's: make one at a time, in a child of its own (ForkRunner.h).

#include "support/SanitizerBuild.h"

namespace testsupport {

class ResidentPeakMeter {
 public:
  ResidentPeakMeter();
  ResidentPeakMeter(const ResidentPeakMeter&) = delete;
  ResidentPeakMeter& operator=(const ResidentPeakMeter&) = delete;

  // False when the mark could not be reset or read: Peak() means nothing then.
  bool Valid() const { return base_ >= 0; }
  // Bytes above the resident size at construction.
  long long Peak() const;
  // Whether the mark was read and the peak stayed within a plain build's bound, grown by what a
  // sanitizer holds of its own (ResidentBound).
  bool Within(long long plainBuildBytes) const { return Valid() && Peak() <= ResidentBound(plainBuildBytes); }

 private:
  long long base_ = -1;
};

}  // namespace testsupport
