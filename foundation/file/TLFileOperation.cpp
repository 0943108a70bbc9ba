/*
 * Implements the result-code file operations. TL_FileOperation resolves the source to a full path,
 * rejects root targets, and splits the path into folder and pattern. It then prepares the
 * destination, collects the matching entry names and applies the operation to each one through the
 * copy, move and remove helpers. The single-file wrappers turn the BOOL-style functions into codes
 * through the last error. Every path goes through OperationPath, so relative names are resolved
 * against the current directory.
 */
#include "file/TLFileOperation.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "debug/TLDebug.h"
#include "file/TLFileCopy.h"
#include "file/TLFileError.h"
#include "file/TLFileFunctions.h"
#include "file/TLPathUtil.h"

namespace pendrel {

namespace {

// Matches the 256 that GetFullPathName returns when the result does not fit, so any length of at
// least this size means too long.
constexpr unsigned int kPathSize = 256;

int ResultOf(int success) { return success != 0 ? 0 : TL_LastFailureCode(); }

// Takes an errno-style number, from a helper or std::error_code, rather than reading errno.
int CodeOf(int error) {
  const int code = TL_FileErrorCode(error);
  return code != 0 ? code : TL_FILE_FAILED;
}

// The full path of path ("./" for null or empty) without a trailing '/'.
int OperationPath(const char* path, std::string& full) {
  if (path == nullptr || *path == '\0') path = "./";
  char buffer[kPathSize];
  errno = 0;
  const unsigned int length = GetFullPathName(path, kPathSize, buffer, nullptr);
  if (length == 0) return TL_LastFailureCode();
  if (length >= kPathSize) return TL_FILE_BAD_PATH;
  full.assign(buffer, length);
  // The root "/" becomes an empty string here, which IsRoot and Destination treat as the root.
  if (!full.empty() && full.back() == '/') full.pop_back();
  return 0;
}

bool IsRoot(const std::string& path) {
  if (path.empty()) return true;
  // "/a/.." normalizes to "/", so a source that climbs back to the root is caught too.
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  return normal == "/" || normal.find_first_not_of('/') == std::string::npos;
}

bool HasPatternCharacter(const std::string& name) {
  return name.find_first_of("*?[") != std::string::npos;
}

// What the source names: folder and name pattern.
struct Selection {
  std::string folder;
  std::string pattern;
};

Selection Split(const std::string& source) {
  const std::string::size_type slash = source.rfind('/');
  if (slash == std::string::npos) return {".", source};
  return {slash == 0 ? "/" : source.substr(0, slash), source.substr(slash + 1)};
}

// The names of the folder's entries that equal the pattern or match it ("." and ".." never).
int Matches(const Selection& selection, std::vector<std::string>& names) {
  std::error_code ec;
  std::filesystem::directory_iterator entries(selection.folder, ec);
  // The first error ends the walk; entries gathered before it are discarded by the error return
  // below.
  for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    const std::string name = entries->path().filename().string();
    // Exact equality is checked first so a name containing '*', '?' or '[' still matches itself
    // literally; flags 0 let patterns match leading dots.
    if (name == selection.pattern || fnmatch(selection.pattern.c_str(), name.c_str(), 0) == 0) {
      names.push_back(name);
    }
  }
  if (ec) return CodeOf(ec.value());
  return names.empty() ? TL_FILE_NOT_FOUND : 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  // Avoids "//name" when the folder is the root.
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int Apply(unsigned int operation, const std::string& entry, const std::string& destination,
          const std::string& name) {
  if (operation == TL_FILEOP_DELETE) return TL_RemoveEntry(entry);
  // Judged per entry, after TL_mkdir may have made the destination.
  const std::string target = IsDirectory(destination) ? Join(destination, name) : destination;
  return operation == TL_FILEOP_COPY ? TL_CopyEntry(entry, target) : TL_MoveEntry(entry, target);
}

int ApplyToAll(unsigned int operation, const Selection& selection, const std::string& destination,
               const std::vector<std::string>& names) {
  int first = 0;
  for (const std::string& name : names) {
    const std::string entry = Join(selection.folder, name);
    const int error = Apply(operation, entry, destination, name);
    if (error == 0) continue;
    const int code = CodeOf(error);
    const char* verb = operation == TL_FILEOP_DELETE ? "delete " : operation == TL_FILEOP_COPY ? "copy " : "move ";
    TLTrace("file command fail : %s = %d \n", (verb + entry).c_str(), code);
    // Only the first failure's code is returned; later ones are traced and the loop goes on.
    if (first == 0) first = code;
  }
  return first;
}

int Destination(const char* destination, std::string& full) {
  if (destination == nullptr) return TL_FILE_BAD_PATH;
  // Made before resolving so that IsDirectory sees the destination when deciding between into and
  // onto.
  TL_mkdir(destination);
  const int rc = OperationPath(destination, full);
  // Restores the root that OperationPath reduced to an empty string.
  if (rc == 0 && full.empty()) full = "/";
  return rc;
}

}  // namespace

int TL_RenameFile(const char* from, const char* to) { return ResultOf(MoveFile(from, to)); }

int TL_DeleteFile(const char* path) { return ResultOf(DeleteFile(path)); }

int TL_CopyFile(const char* source, const char* target, long failIfExists) {
  return ResultOf(CopyFile(source, target, failIfExists));
}

int TL_FileOperation(unsigned int operation, const char* source, const char* destination) {
  // Values 1 through 4 are accepted; Apply treats anything but delete and copy as a move.
  if (operation < TL_FILEOP_MOVE || operation > 4) return TL_FILE_NOT_SUPPORTED;
  std::string full;
  if (const int rc = OperationPath(source, full)) return rc;
  if (IsRoot(full)) return TL_FILE_ACCESS_DENIED;
  const Selection selection = Split(full);
  if (IsRoot(selection.folder) && HasPatternCharacter(selection.pattern)) return TL_FILE_ACCESS_DENIED;
  std::string target;
  if (operation != TL_FILEOP_DELETE) {
    if (const int rc = Destination(destination, target)) return rc;
  }
  std::vector<std::string> names;
  // All checks run before the first entry is touched, so a rejected call changes nothing.
  if (const int rc = Matches(selection, names)) return rc;
  // Several entries put onto one name would each replace the one before.
  if (names.size() > 1 && operation != TL_FILEOP_DELETE && !IsDirectory(target)) return TL_FILE_BAD_PATH;
  return ApplyToAll(operation, selection, target, names);
}

}  // namespace pendrel
