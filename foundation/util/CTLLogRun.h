#pragma once
// A run of like events (frames a peer sends that are refused, say) logged once with its count,
// so a flood of them costs the log a line an interval rather than a line an event. The first
// event of a run writes its own line; those after it are counted, and "<count> more <what>." is
// written when the run ends (End, or the object going) and, while it lasts, at the first event
// an interval after the run's last line. Times are the log clock's (util/TLLogEvent.h).
// Thread safety: none; the owner calls it in order (a link's filter, say).

#include <ctime>

namespace pendrel {

class CTLLogRun {
 public:
  static constexpr time_t kDefaultInterval = 60;

  // what: the events' name in the plural, not copied (a literal); channel: the log channel.
  explicit CTLLogRun(const char* what, int channel = 0, time_t interval = kDefaultInterval);
  ~CTLLogRun();
  CTLLogRun(const CTLLogRun&) = delete;
  CTLLogRun& operator=(const CTLLogRun&) = delete;

  // count events: the first's text is written when they open a run, the rest are counted.
  void Add(const char* text, long long count = 1);
  // As Add; the text is formatted only when it is written.
  void AddV(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Ends the run: its count, when events were counted since its last line.
  void End();
  // Events counted since the run's last line.
  long long Counted() const { return m_nCounted; }

 private:
  // True when the event opens a run (and the caller writes its line); counts it otherwise.
  bool Opens(long long count);
  void WriteCount();

  const char* m_what;
  int m_channel;
  time_t m_interval;
  bool m_bRunning = false;
  long long m_nCounted = 0;
  time_t m_lastLine = 0;
};

}  // namespace pendrel
