#pragma once
// One log line before it is written: raw bytes, text and the prefixes' facts taken at the call.

#include <ctime>

namespace pendrel {

struct WriteLogDataBuffer {
  const void* data = nullptr;  // raw bytes written before the text
  int length = 0;
  const char* text = nullptr;  // may be null
  time_t time = 0;             // 0: no time prefix
  int processId = 0;
  int threadId = 0;            // 0: no id prefix

  // A queued line owning pooled copies of the data and the text (with its NUL).
  static WriteLogDataBuffer Copy(const WriteLogDataBuffer& line);
  // Frees the copies Copy made.
  void Release();
};

}  // namespace pendrel
