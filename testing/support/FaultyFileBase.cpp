#include "support/FaultyFileBase.h"

namespace testsupport {

void FaultyFileBase::FailRead(int nth, int code) { reads_ = Fault{reads_.calls, nth, code, 0}; }

void FaultyFileBase::ShortenRead(int nth, int missing) { reads_ = Fault{reads_.calls, nth, 0, missing}; }

void FaultyFileBase::FailWrite(int nth, int code) { writes_ = Fault{writes_.calls, nth, code, 0}; }

void FaultyFileBase::ShortenWrite(int nth, int missing) { writes_ = Fault{writes_.calls, nth, 0, missing}; }

bool FaultyFileBase::Next(Fault& fault, int& count, int& code) {
  ++fault.calls;
  if (fault.calls != fault.nth) return true;
  if (fault.code < 0) {
    code = fault.code;
    return false;
  }
  count = count > fault.missing ? count - fault.missing : 0;
  return true;
}

int FaultyFileBase::Read(void* buffer, int count) {
  int code = 0;
  if (!Next(reads_, count, code)) return code;
  return CMemFileBase::Read(buffer, count);
}

int FaultyFileBase::Write(const void* data, int length, int repeat, char fill) {
  int code = 0;
  if (!Next(writes_, length, code)) return code;
  return CMemFileBase::Write(data, length, repeat, fill);
}

}  // namespace testsupport
