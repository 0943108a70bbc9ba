#pragma once
// One log channel: a text file with its mode flags (util/TLLogEvent.h), its dated name, size
// limit and optional queue of lines. Whenever a dated channel takes a new file name, the files it
// left behind are kept within the bound of util/TLLogFolderBound.h, oldest going first. Every
// operation takes the channel's own lock, so any thread may write while the log writer checks.

#include <cstdio>
#include <vector>

#include "thread/CCriticalSection.h"
#include "util/WriteLogDataBuffer.h"

namespace pendrel {

class CTLLogChannel {
 public:
  static constexpr int kPathSize = 260;

  CTLLogChannel();
  ~CTLLogChannel();
  CTLLogChannel(const CTLLogChannel&) = delete;
  CTLLogChannel& operator=(const CTLLogChannel&) = delete;

  // Sets the channel and opens its file when it is kept open: 0, or -2 when that open fails.
  int InitLogChannel(unsigned int flags, const char* path);
  // Closes, sets again, reopens when kept open: 0, or 254 when the reopening failed.
  int ChangeLogChannel(unsigned int flags, const char* path);
  // Writes one line now, or queues a copy on a buffered channel: 0, or -1 when the file cannot
  // be opened (the line is lost).
  int WriteLogData(const void* data, int length, const char* text);
  // Writes the queued lines in order and frees them.
  void WriteLogBuffer();
  // Day and size rollover for today's date text ("YYYYMMDD_000"), then the queue is written.
  void CheckChannel(const char* today);
  // Puts the next free rollover number into the path: 1, or 0 when none up to 999 is left.
  int CreateNewFileName();

  unsigned int GetFlags();
  // Copies of the current path and date text.
  void GetPath(char (&path)[kPathSize]);
  void GetDate(char (&date)[13]);

  // The rollover counter shared by every channel of the process.
  static long volatile m_lLastFileNo;

 private:
  void _SetLogChannel(unsigned int flags, const char* path);
  bool KeptOpen() const;
  bool OpenFile();
  void CloseFile();
  int WriteLine(const WriteLogDataBuffer& line);
  bool PastSizeLimit() const;
  void DropQueue();
  void BoundFolder();

  CCriticalSection m_lock;
  unsigned int m_dwFlags = 0;
  int m_nSizeLimit = 0;  // bytes, 0 = none
  FILE* m_pFile = nullptr;
  char m_szPath[kPathSize] = {};
  char m_szDate[13] = {};
  int m_nDateOffset = -1;
  std::vector<WriteLogDataBuffer> m_queue;
};

// Replaces the first pattern in path by replacement, else inserts it before the last '.', else
// appends '.' and it. The offset of the replacement, or -1 (path unchanged) when the result
// would not fit in 260 bytes.
int ReplaceFileName(char* path, const char* pattern, const char* replacement);

}  // namespace pendrel
