#pragma once
// The network links for one test: a temporary "client_tcp.ini" with the given [TCP] lines, the
// check thread set to flush every 10 ms but to pass over the links only when the test asks
// (RunPasses), and the workers started; everything stopped and the seams restored when the
// object goes. One object at a time.

#include <string>

#include "support/TempTree.h"

namespace pendrel {
class CTLNetNotify;
}

namespace testsupport {

// Declared right after a notify: when the scope ends it detaches the notify from its link and
// waits (bounded) for a callback still running on another thread, so the notify and whatever its
// delegates reach may go.
class DetachOnExit {
 public:
  explicit DetachOnExit(pendrel::CTLNetNotify& notify) : notify_(notify) {}
  ~DetachOnExit();
  DetachOnExit(const DetachOnExit&) = delete;
  DetachOnExit& operator=(const DetachOnExit&) = delete;

 private:
  pendrel::CTLNetNotify& notify_;
};

class NetTestSetup {
 public:
  explicit NetTestSetup(const std::string& tcpLines = "ThreadCount=2\n");
  ~NetTestSetup();
  NetTestSetup(const NetTestSetup&) = delete;
  NetTestSetup& operator=(const NetTestSetup&) = delete;

  // TL_NetInitialize's answer.
  int result() const { return result_; }
  std::string IniPath() const { return tree_.Path("client_tcp.ini"); }
  const TempTree& tree() const { return tree_; }
  // Replaces the [TCP] lines of the file (the workers keep running).
  void RewriteIni(const std::string& tcpLines) const;
  // n passes of the check thread over all links, on the calling thread.
  static void RunPasses(int n);

 private:
  TempTree tree_;
  int result_ = 0;
};

}  // namespace testsupport
