#pragma once
// A memory backend whose Nth read or write (counted from 1 over the object's life) fails with a
// chosen code or comes back short, for tests of what callers of a backend do with such results.
// Every other call behaves as the memory backend does.

#include "file/CMemFileBase.h"

namespace testsupport {

class FaultyFileBase : public pendrel::CMemFileBase {
 public:
  // The Nth read returns code (negative) without reading.
  void FailRead(int nth, int code);
  // The Nth read delivers `missing` bytes fewer than asked (at least 0).
  void ShortenRead(int nth, int missing);
  void FailWrite(int nth, int code);
  void ShortenWrite(int nth, int missing);

  int Read(void* buffer, int count) override;
  int Write(const void* data, int length, int repeat, char fill) override;

  int Reads() const { return reads_.calls; }
  int Writes() const { return writes_.calls; }

 private:
  struct Fault {
    int calls = 0;
    int nth = 0;
    int code = 0;     // negative: fail with it
    int missing = 0;  // else: come back this much short
  };
  // The count to pass on for this call, or the code in `code` when it fails.
  static bool Next(Fault& fault, int& count, int& code);

  Fault reads_;
  Fault writes_;
};

}  // namespace testsupport
