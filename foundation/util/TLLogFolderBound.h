#pragma once
// The bound on the files a dated log channel (util/TLLogEvent.h) leaves behind, applied when it
// opens a new file: rollovers would otherwise fill the log folder without end.

namespace pendrel {

struct TLLogKeep {
  int days = 30;               // files dated more days before today go
  long long bytes = 64 << 20;  // then the oldest go until the files hold at most this
};

// The channel's files are those of path's folder named as path is but for its date text
// ("YYYYMMDD_nnn" at dateOffset). Those dated more than keep.days days before today (a date text
// too) go, then the oldest (by date and number) until the files, path's own included, hold at
// most keep.bytes; path's own file always stays. Returns the number deleted.
int TL_BoundLogFiles(const char* path, int dateOffset, const char* today, const TLLogKeep& keep = TLLogKeep());

}  // namespace pendrel
