#pragma once
// Native copy, move and removal of files and trees behind CopyFile and TL_FileOperation: no
// shell, names taken literally.
//
// Every file written replaces its target only by a rename from a temporary file in the target's
// folder, so a crash leaves either the old file or the whole new one. Results are 0 or the errno
// of the first failure. Symbolic links are copied and removed as links, never followed (except
// a file copy's source, which is read through its link like any reader would).

#include <cstddef>
#include <string>

namespace pendrel {

// Copies the regular file src onto dst; overwrite false fails with EEXIST when dst exists (also
// when it appears during the copy). A directory source fails with EISDIR.
int TL_CopyRegularFile(const std::string& src, const std::string& dst, bool overwrite);

// Copies the entry src (file, link or directory with everything below it) onto dst. A directory
// is merged into an existing directory dst; a missing one is built beside dst and renamed into
// place. Other kinds of entry fail with ENOSYS.
int TL_CopyEntry(const std::string& src, const std::string& dst);

// Writes length bytes of data as the whole content of path, through a temporary file in the
// path's folder that is flushed to disk and renamed into place: on failure the old file stays as
// it was and no temporary file is left. A path naming a symbolic link writes the link's target;
// an existing file keeps its mode, a new one gets 0666 less the umask. The first write to a
// folder in a process removes the temporary files that writes of ended processes left there
// when they were killed midway.
int TL_ReplaceFileContent(const std::string& path, const char* data, std::size_t length);

// Renames src to dst; across file systems, copies (keeping modes and times) and then removes src.
int TL_MoveEntry(const std::string& src, const std::string& dst);

// Removes the entry and everything below it, without following links.
int TL_RemoveEntry(const std::string& path);

}  // namespace pendrel
