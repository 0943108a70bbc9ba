#pragma once
// The log channels of the libraries: up to eight text files, channel 0 the default one, written
// by any thread, rolled over at the change of day and at a size limit by one writer thread
// (CWriteLogThread) that also writes out buffered lines, about every 10 s. The files a channel
// rolls over from are kept within 30 days and 64 MiB, oldest going first (TLLogFolderBound.h).
//
// Channel flags (one word per channel):
//   0x10000 day file (YYYYMMDD_nnn in the name)     0x40000 delete the file left at a rollover
//   0x80000 buffered                                0x100000 local date and time prefix
//   0x200000 process and thread id prefix           0x1000000 keep the file open
//   0x2000000 no size limit                         0x4000000 keep the name as given
//   0x8000000 never add a line end                  0x30000000 level 0-3
//   low 12 bits: size limit in MiB (0 or bit 0x800: 4 MiB)
// A line: "YYYYMMDD HHMMSS  " with the time prefix, "pid:%d thread:%d " with the ids, the raw
// bytes, the text, then CR LF unless the text ends in LF or 0x8000000 is set.
//
// Channel 0 is made by its first write when nobody set it: flags 0x330000 and "pendrel.log" in
// the default log folder, the current directory unless TL_SetDefaultLogFolder named another
// (pendrelYYYYMMDD_000.log). Writes to a channel that does not exist do
// nothing. At a normal process exit (exit or a return from main) the writer is stopped and every
// queued line written out.
//
// Test seams: TL_SetLogClock replaces the wall clock the channels take their dates and line
// times from; TL_CheckLogChannels runs the writer's check at once.

#include <cstdarg>
#include <ctime>

namespace pendrel {

constexpr unsigned int TL_LOG_DAYFILE = 0x10000;
constexpr unsigned int TL_LOG_DELETE_OLD = 0x40000;
constexpr unsigned int TL_LOG_BUFFERED = 0x80000;
constexpr unsigned int TL_LOG_TIME = 0x100000;
constexpr unsigned int TL_LOG_IDS = 0x200000;
constexpr unsigned int TL_LOG_KEEP_OPEN = 0x1000000;
constexpr unsigned int TL_LOG_NO_SIZE_LIMIT = 0x2000000;
constexpr unsigned int TL_LOG_KEEP_NAME = 0x4000000;
constexpr unsigned int TL_LOG_NO_LINE_END = 0x8000000;
constexpr unsigned int TL_LOG_LEVEL_MASK = 0x30000000;
constexpr int TL_LOG_CHANNELS = 8;

// Sets channel 0 (re-set in place when it exists) and starts the writer: 0, -1 for a null or
// empty path.
int TL_SetDefaultLogEventMode(unsigned int flags, const char* path);
// The folder (which must exist) that channel 0 is made in by its first write; null or empty: the
// current directory again. A channel 0 already made stays where it is. 0, -1 when the folder
// leaves no room for the file's name in a full path (255 characters); the folder is kept then.
int TL_SetDefaultLogFolder(const char* folder);
// Opens the next extra channel (1-7) and starts the writer: its index, -1 for a null or empty
// path (no index used), -3 when seven were handed out. A kept-open channel whose file cannot
// be opened leaves its slot empty; the index is still returned.
int TL_SetLogEventMode(unsigned int flags, const char* path);
// channel 0-7: writes its queue and frees it (the slot is not handed out again). Negative:
// stops the writer, writes and frees every channel and resets the extra-channel count. 0.
int TL_CloseLogEvent(int channel);

// Null or empty text writes nothing.
void TL_LogEvent(const char* text);
void TL_LogEvent(int channel, const char* text);
void TL_LogEventV(const char* format, ...) __attribute__((format(printf, 1, 2)));
void TL_LogEventV(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text of id in the string source (util/CStringSource.h), when there is one.
void TL_LogEventS(const char* source, const char* id);
void TL_LogEventS(int channel, const char* source, const char* id);
void TL_LogEventSV(const char* source, const char* id, ...);
void TL_LogEventSV(int channel, const char* source, const char* id, ...);
// Writes only when level's level bits are not above the channel's (level 0 always passes). An
// empty text writes nothing; a null text writes the prefixes alone.
void TL_LevelLogEvent(unsigned int level, int channel, const char* text);
void TL_LevelLogEventV(unsigned int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void TL_LevelLogEventV(unsigned int level, int channel, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The raw bytes, then the text (may be null), as one line; nothing for null data or length <= 0.
void TL_LogData(int channel, const void* data, int length, const char* text);
// To the system log, critical, as a plain message. The first argument has no effect.
void TL_LogSysEvent(char* unused, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Test seams.
using TLLogClock = time_t (*)();
// Null restores the real clock; returns the clock installed before.
TLLogClock TL_SetLogClock(TLLogClock clock);
// The time the channels use now.
time_t TL_GetLogTime();
// Today's date text "YYYYMMDD_000" by the log clock.
void TL_GetLogDateText(char (&date)[13]);
// Runs the writer's check of every channel now.
void TL_CheckLogChannels();

}  // namespace pendrel
