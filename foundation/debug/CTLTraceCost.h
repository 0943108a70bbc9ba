#pragma once
// A scope timer: reports the scope's label and its milliseconds (TL_GetTickTime, so a step of
// the wall clock or a wrap of the tick does not matter) when it took at least the threshold, to
// the log (channel 0) or to the trace. Belongs to one thread and one scope.

namespace pendrel {

class CTLTraceCost {
 public:
  // label is not copied: it must outlive the object.
  CTLTraceCost(const char* label, unsigned int threshold, long toLog);
  ~CTLTraceCost();
  CTLTraceCost(const CTLTraceCost&) = delete;
  CTLTraceCost& operator=(const CTLTraceCost&) = delete;

 private:
  unsigned int m_dwStart;
  unsigned int m_dwThreshold;
  long m_bToLog;
  const char* m_pLabel;
};

}  // namespace pendrel
