#pragma once
// The performance log: records of tagged time points and parameters, one line per Commit, on the
// buffered log channel opened by TL_StartPerformLog. A record line:
//   for a tag:   "<microseconds since 1970 %0.4f>,<name>,<address %p>,<tag>,"
//   parameters:  "%d&", "%0.4f&", "%p&" ("_Void_NULL&"), "<text>&" ("_Text_NULL&")
//   then CR LF.
// Construction adds "_start" and commits, destruction adds "_end" and commits. A record holds
// at most 65279 bytes with its line end: additions beyond are cut. Belongs to one thread.

namespace pendrel {

// The performance log's channel, -1 until TL_StartPerformLog opens it.
extern long g_lPerformChannel;

// Opens the channel (flags 0xA0000, path name) unless one above 0 is open: 0, or -1 when no
// channel could be had.
int TL_StartPerformLog(const char* name);

class CTLPerformLog {
 public:
  static constexpr unsigned int kMaxCapacity = 65280;
  static constexpr unsigned int kMaxLength = kMaxCapacity - 1;

  // name is not copied and must not be null.
  explicit CTLPerformLog(const char* name);
  ~CTLPerformLog();
  CTLPerformLog(const CTLPerformLog&) = delete;
  CTLPerformLog& operator=(const CTLPerformLog&) = delete;

  void AddTag(const char* tag);
  void AddParam(int value);
  void AddParam(long value);
  void AddParam(double value);
  void AddParam(const char* text);
  void AddParam(void* pointer);
  // Writes the record (when not empty) as one line and starts the next.
  void Commit();

  // Appends up to length characters (-1: to the NUL), cut at the limit; where they went.
  char* _AppendString(const char* text, int length);
  // Moves the length to the first zero byte after direct formatting.
  void _CountLength();

 private:
  bool Grow(unsigned int needed);
  void AppendFormat(unsigned int room, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const char* m_pName;
  char* m_pData = nullptr;
  unsigned int m_nLength = 0;
  unsigned int m_nCapacity = 0;
};

}  // namespace pendrel
