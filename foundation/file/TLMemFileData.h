#pragma once
// Steps shared by the memory and shared-memory backends: both keep the file as one contiguous
// block with a position of their own that is not bounded by the length. Results are 0 or file
// result codes (file/TLFileError.h). Thread safety: none.

#include <functional>

namespace pendrel {

// The position after a seek by origin (0 start, 1 position, 2 end; any other keeps it), wrapping
// as a 32-bit value.
int TL_MemSeekPosition(int position, int length, int offset, unsigned int origin);

// TL_FILE_OUT_OF_RANGE when a write of total bytes at position would land before the block or
// end past 2^31 - 1 (or total < 1); else 0.
int TL_MemCheckWrite(int position, long total);

// Writes length bytes of data repeat times from at (null data: length x repeat fill bytes). Each
// copy is a memory move, so data may lie in the same block.
void TL_MemWriteCopies(char* at, const void* data, int length, int repeat, char fill);

// The rest of the content from position: null when position is outside [0, length); count < 1
// or past the end becomes length - position.
char* TL_MemCurrent(char* data, int length, int position, int& count);

// Moves count bytes from source to target inside data and fills what the move uncovers;
// TL_FILE_MOVE_OUT_OF_RANGE, changing nothing, when a range leaves [0, length).
int TL_MemMoveData(char* data, int length, long source, long target, long count, char fill);

// Writes length bytes as the whole of target, or of ownPath when target is null or empty, through
// a temporary file renamed into place. TL_FILE_BAD_PATH without a path.
int TL_MemSaveToDisk(const char* ownPath, const char* target, const char* data, int length);

// The path, or ownPath when path is null or empty; null when both are.
const char* TL_MemPathOr(const char* ownPath, const char* path);

// Reads the whole disk file at path (opened read-only, existing) into the buffer that
// makeBuffer(length) gives for its length. The disk open's code; TL_FILE_NO_MEMORY when
// makeBuffer gives null; a failed or short read's code (TL_FILE_IO_ERROR when short). An empty
// file calls makeBuffer(0).
int TL_MemLoadDiskFile(const char* path, const std::function<char*(int)>& makeBuffer);

}  // namespace pendrel
