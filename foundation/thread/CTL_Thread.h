#pragma once
// The base of the libraries' worker threads: Start runs the derived Run on a new joinable thread.
//
// A derived Run loops while IsRunning(); Stop clears the flag and joins, so it returns once the
// loop has ended. The owner stops (or joins) the thread before destroying the object.
// Thread safety: Start, Stop and Join belong to the owner's thread; the flags may be read from
// any thread.

#include <atomic>

#include "file/CTLObject.h"

namespace pendrel {

class CTL_Thread : public CTLObject {
 public:
  CTL_Thread() = default;
  ~CTL_Thread() override;
  CTL_Thread(const CTL_Thread&) = delete;
  CTL_Thread& operator=(const CTL_Thread&) = delete;

  // Sets the running flag and starts the thread; returns the POSIX result (0 on success).
  int Start();
  // Joins the thread without limit (ms has no effect); returns the POSIX result.
  int Join(unsigned int ms);
  // Clears the running flag and joins.
  virtual int Stop(unsigned int ms);

  bool IsRunning() const { return m_bRunning.load(); }
  bool IsFinished() const { return m_bFinished.load(); }

  // The thread's body: calls Run, then sets the finished flag.
  static void* Wrapper(void* object);

 protected:
  virtual void Run() = 0;

 private:
  unsigned long m_hThread = 0;
  bool m_bStarted = false;
  std::atomic<bool> m_bFinished{false};
  std::atomic<bool> m_bRunning{false};
};

}  // namespace pendrel
