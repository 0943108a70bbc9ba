#pragma once
// A packet filter driven by a script, for tests of the notify objects and the code above them:
// each OnReadData call takes the next read step (its result, and its bytes put into the output
// buffer), each OnWriteData call the next write step; an exhausted script passes the data on
// (result 0). Construct and Clone copy the script and the setting; the filter records what it
// was given.

#include <map>
#include <string>
#include <vector>

#include "util/xml/CTLPackFilter.h"

namespace testsupport {

class ScriptedPackFilter : public pendrel::CTLPackFilter {
 public:
  struct Step {
    int result = 0;
    std::string output;
    int bufferedAfter = -1;  // the buffered-bytes property after a read step; -1 leaves it
  };

  int OnReadData(const char* data, int length, pendrel::CTLSmartBuffer& out) override;
  int OnWriteData(const char* data, int length, unsigned int flags, pendrel::CTLSmartBuffer& out) override;
  int OnHandshake(pendrel::CTLSmartBuffer& out) override;
  pendrel::CTLPackFilter* Construct() override;
  void ResetFilter() override;
  void Clone(pendrel::CTLPackFilter* other) override;
  int GetProperty(int property) override;

  // Script and settings (copied by Construct; the setting alone by Clone).
  std::vector<Step> reads;
  std::vector<Step> writes;
  Step handshake;
  std::map<int, int> properties;
  int setting = 0;

  // Records.
  std::vector<std::string> readInputs;  // "<null>" for a call asking for the next packet
  int resets = 0;
  int clones = 0;

 private:
  std::size_t nextRead_ = 0;
  std::size_t nextWrite_ = 0;
};

}  // namespace testsupport
