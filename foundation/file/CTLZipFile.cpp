/*
 * Reads ZIP archives through the CTLFileObj base. Open locates the end-of-central-directory record
 * near the file's end, then reads the central directory into a tree of ZipIndex maps keyed by one
 * path component per level, with zip_dir_info nodes holding their members. That index must be
 * built before GetPackFile, GetPackFileStatus, ExtractTo or VisitPackFile find anything, and Close
 * clears it. An entry is fetched by checking its local header against the central one, reading
 * stored bytes or inflating deflate data, and wrapping the result in an in-memory CTLFileObj.
 * Split or ZIP64 archives, encrypted or data-descriptor entries, and other methods are refused.
 */
#include "file/CTLZipFile.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <string>

#include "file/CTLPackFileVisitor.h"
#include "file/TLFileError.h"
#include "file/TLFileStatus.h"
#include "file/TLGzip.h"
#include "file/TLLittleEndian.h"
#include "file/TLPackFileStatus.h"
#include "file/TLPathUtil.h"
#include "file/TLWildcard.h"
#include "file/zip_dir_info.h"
#include "file/zip_file_info.h"
#include "mem/TLAllocator.h"
#include "util/CTLSmartBuffer.h"
#include "util/TLDosTime.h"

namespace pendrel {
namespace {

// Record signatures of the ZIP format, read little-endian; the byte counts below are the fixed
// sizes of the end, central and local records.
constexpr unsigned int kEndSignature = 0x06054b50;
constexpr unsigned int kCentralSignature = 0x02014b50;
constexpr unsigned int kLocalSignature = 0x04034b50;
constexpr unsigned int kZip64LocatorSignature = 0x07064b50;
constexpr int kEndBytes = 22;
constexpr int kCentralBytes = 46;
constexpr int kLocalBytes = 30;
constexpr long kLargestComment = 65535;
// The largest inflated entry accepted: 256 MiB.
constexpr unsigned long kLargestEntry = 256UL * 1024 * 1024;

voidpf PoolAlloc(voidpf, uInt items, uInt size) {
  // zlib allocation hooks routed to the pool; a request whose byte count exceeds 32 bits returns
  // null, which zlib treats as out of memory.
  const unsigned long bytes = static_cast<unsigned long>(items) * size;
  return bytes > 0xFFFFFFFFUL ? nullptr : TL_Allocate(static_cast<unsigned int>(bytes));
}

void PoolFree(voidpf, voidpf block) { TL_Deallocate(block, 0); }

// The whole output or nothing: a raw deflate stream that must end exactly at size bytes.
bool Inflate(const char* in, unsigned int inLength, std::string& out, unsigned int size) {
  out.assign(size, '\0');
  z_stream stream{};
  stream.zalloc = PoolAlloc;
  stream.zfree = PoolFree;
  // Negative window bits select raw deflate with no zlib header or trailer, as ZIP stores it.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  stream.avail_in = inLength;
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = size;
  // The whole input and output are in place, so a single Z_FINISH call must finish the stream;
  // success needs the stream end and exactly size bytes.
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  return whole;
}

CTLFileObj* MemoryFile(const char* data, unsigned int length) {
  auto* file = new CTLFileObj();
  // Returns nullptr when the memory file cannot be opened; otherwise it is rewound to its start.
  if (file->OpenMemFile(const_cast<char*>(data), static_cast<int>(length), 0) < 0) {
    delete file;
    return nullptr;
  }
  file->SeekToBegin();
  return file;
}

}  // namespace

CTLZipFile::CTLZipFile() = default;

CTLZipFile::~CTLZipFile() {
  ClearZipIndex(m_index);
  m_strComment.clear();
}

int CTLZipFile::Open(const char* path, unsigned int flags) {
  const int opened = CTLFileObj::Open(path, flags);
  if (opened != 0) return opened;
  const int built = buildZipIndex();
  // On an index failure the file is closed and all state reset, so the object reads as unopened
  // and Open returns the index error.
  if (built != 0) {
    ClearZipIndex(m_index);
    CTLFileObj::Close();
    m_end = EndRecord();
    m_strComment.clear();
  }
  return built;
}

void CTLZipFile::Close() {
  // repairFile runs only for a modified archive that is still open.
  if (m_bModified && IsOpen()) repairFile();
  m_bModified = false;
  ClearZipIndex(m_index);
  CTLFileObj::Close();
  m_end = EndRecord();
  m_strComment.clear();
}

int CTLZipFile::Flush() { return CTLFileObj::Flush(); }

// Seeks to an absolute offset; a negative offset, a failed seek or a short read gives false, and a
// zero length succeeds after the seek.
bool CTLZipFile::ReadAt(long offset, void* data, int length) {
  if (offset < 0 || Seek64(offset, 0) != offset) return false;
  return length == 0 || Read(data, length) == length;
}

int CTLZipFile::FindEndRecord(long length, long& position) {
  // The record and its comment end the file: look back over the longest comment.
  const long window = length < kEndBytes + kLargestComment ? length : kEndBytes + kLargestComment;
  std::string bytes(static_cast<std::size_t>(window), '\0');
  if (!ReadAt(length - window, bytes.data(), static_cast<int>(window))) return TL_ZIP_BAD_ARCHIVE;
  // Scanning backwards tries the signature nearest the file's end first.
  for (long at = window - kEndBytes; at >= 0; --at) {
    const char* record = bytes.data() + at;
    if (TL_GetLE32(record) != kEndSignature) continue;
    const long comment = TL_GetLE16(record + 20);
    // Example: at 10 with a 20-byte comment in a 40-byte window needs 52 bytes, so this match is
    // skipped.
    if (at + kEndBytes + comment > window) continue;  // a comment past the end: not this one
    position = length - window + at;
    m_end.disk = static_cast<unsigned short>(TL_GetLE16(record + 4));
    m_end.centralDisk = static_cast<unsigned short>(TL_GetLE16(record + 6));
    m_end.entriesHere = static_cast<unsigned short>(TL_GetLE16(record + 8));
    m_end.entries = static_cast<unsigned short>(TL_GetLE16(record + 10));
    m_end.centralSize = TL_GetLE32(record + 12);
    m_end.centralOffset = TL_GetLE32(record + 16);
    m_strComment.assign(record + kEndBytes, static_cast<std::size_t>(comment));
    // A ZIP64 locator sits 20 bytes before the end record.
    const bool zip64 = at >= 20 && TL_GetLE32(record - 20) == kZip64LocatorSignature;
    const bool split = m_end.disk != 0 || m_end.centralDisk != 0 || m_end.entriesHere != m_end.entries;
    // 65,535 entries can be a full archive of this format; the 32-bit marks only mean ZIP64.
    const bool marked = m_end.centralSize == 0xFFFFFFFF || m_end.centralOffset == 0xFFFFFFFF;
    return zip64 || split || marked ? TL_ZIP_BAD_ARCHIVE : 0;
  }
  return TL_ZIP_BAD_ARCHIVE;
}

int CTLZipFile::ReadCentralEntries(long endPosition) {
  const unsigned long size = m_end.centralSize;
  // The central directory must end before the end record, and each entry needs at least 46 bytes,
  // so 3 entries in fewer than 138 bytes are refused.
  if (static_cast<unsigned long>(m_end.centralOffset) + size > static_cast<unsigned long>(endPosition) ||
      static_cast<unsigned long>(m_end.entries) * kCentralBytes > size)
    return TL_ZIP_BAD_ARCHIVE;
  std::string central(size, '\0');
  if (!ReadAt(m_end.centralOffset, central.data(), static_cast<int>(size))) return TL_ZIP_BAD_ARCHIVE;
  unsigned long at = 0;
  for (int i = 0; i < m_end.entries; ++i) {
    if (at + kCentralBytes > size) return TL_ZIP_BAD_ARCHIVE;
    const char* header = central.data() + at;
    if (TL_GetLE32(header) != kCentralSignature) return TL_ZIP_BAD_ARCHIVE;
    const unsigned long nameLength = TL_GetLE16(header + 28);
    // An entry spans its fixed 46 bytes plus name, extra field and comment, whose lengths sit at
    // offsets 28, 30 and 32.
    const unsigned long whole = kCentralBytes + nameLength + TL_GetLE16(header + 30) + TL_GetLE16(header + 32);
    if (at + whole > size) return TL_ZIP_BAD_ARCHIVE;
    const std::string name(header + kCentralBytes, nameLength);
    const time_t modify = dostime2time(static_cast<unsigned short>(TL_GetLE16(header + 14)),
                                       static_cast<unsigned short>(TL_GetLE16(header + 12)));
    zip_base_file_info* entry = nullptr;
    // The directory bit 0x10 in the external attributes marks a folder; its trailing slash is
    // dropped from the name.
    if ((TL_GetLE32(header + 38) & 0x10) != 0) {
      auto* directory = new zip_dir_info();
      directory->m_strName = !name.empty() && name.back() == '/' ? name.substr(0, name.size() - 1) : name;
      entry = directory;
    } else {
      auto* file = new zip_file_info();
      file->m_strName = name;
      file->m_nMethod = static_cast<unsigned short>(TL_GetLE16(header + 10));
      file->m_nFlags = static_cast<unsigned short>(TL_GetLE16(header + 8));
      file->m_nCrc = TL_GetLE32(header + 16);
      file->m_nCompressedSize = TL_GetLE32(header + 20);
      file->m_nSize = TL_GetLE32(header + 24);
      file->m_nLocalOffset = TL_GetLE32(header + 42);
      // Stored relative to the start of the central directory, not the file.
      file->m_nCentralPosition = static_cast<unsigned int>(at);
      entry = file;
    }
    entry->m_tModify = modify;
    entry->m_strComment.assign(header + whole - TL_GetLE16(header + 32), TL_GetLE16(header + 32));
    // The index owns an entry once addFile succeeds; nameless entries, and entries whose path runs
    // through a file, are deleted here.
    if (entry->m_strName.empty() || !addFile(entry->m_strName.c_str(), entry, &m_index)) delete entry;
    at += whole;
  }
  return 0;
}

int CTLZipFile::buildZipIndex() {
  ClearZipIndex(m_index);
  m_end = EndRecord();
  m_strComment.clear();
  const long length = GetLength64();
  if (length < 0) return static_cast<int>(length);
  // An empty writable file is an empty archive; an empty read-only file, or anything shorter than
  // one end record, is refused.
  if (length < kEndBytes) return length == 0 && !IsReadOnly() ? 0 : TL_ZIP_BAD_ARCHIVE;
  long endPosition = 0;
  const int found = FindEndRecord(length, endPosition);
  if (found != 0) return found;
  const int read = ReadCentralEntries(endPosition);
  if (read != 0) ClearZipIndex(m_index);
  return read;
}

// Walks the path one component per index level; a trailing slash returns the folder itself, and
// descending through a file gives nullptr.
zip_base_file_info* CTLZipFile::getFileInfo(const char* path, ZipIndex* index) {
  if (path == nullptr || index == nullptr) return nullptr;
  const char* slash = std::strchr(path, '/');
  const std::string head = slash != nullptr ? std::string(path, static_cast<std::size_t>(slash - path)) : path;
  const auto found = index->find(head);
  if (found == index->end()) return nullptr;
  if (slash == nullptr || slash[1] == 0) return found->second;
  auto* directory = dynamic_cast<zip_dir_info*>(found->second);
  return directory != nullptr ? getFileInfo(slash + 1, &directory->m_members) : nullptr;
}

// Creates missing folders on the way down. A new folder's name is the entry's full name up to this
// component: for "a/b/c.txt" at path "b/c.txt", done is 1 and the name is full.substr(0, 9 - 7 +
// 1), which is "a/b".
bool CTLZipFile::addFile(const char* path, zip_base_file_info* entry, ZipIndex* index) {
  const char* slash = std::strchr(path, '/');
  if (slash != nullptr && slash[1] != 0) {
    const std::string head(path, static_cast<std::size_t>(slash - path));
    auto found = index->find(head);
    zip_dir_info* directory = nullptr;
    if (found == index->end()) {
      directory = new zip_dir_info();
      const std::size_t done = static_cast<std::size_t>(slash - path);
      const std::string& full = entry->m_strName;
      directory->m_strName = full.substr(0, full.size() - std::strlen(path) + done);
      directory->m_tModify = entry->m_tModify;
      (*index)[head] = directory;
    } else {
      directory = dynamic_cast<zip_dir_info*>(found->second);
      if (directory == nullptr) return false;
    }
    return addFile(slash + 1, entry, &directory->m_members);
  }
  const std::string key = slash != nullptr ? std::string(path, static_cast<std::size_t>(slash - path)) : path;
  auto found = index->find(key);
  // A different entry under the same key is deleted and replaced, so of duplicate names the last
  // one stays.
  if (found != index->end() && found->second != entry) delete found->second;
  (*index)[key] = entry;
  return true;
}

// Removes the key from this level only and gives the entry to the caller, who then owns it.
zip_base_file_info* CTLZipFile::deleteFileInfo(const char* name, ZipIndex* index) {
  const auto found = index->find(name);
  if (found == index->end()) return nullptr;
  zip_base_file_info* entry = found->second;
  index->erase(found);
  return entry;
}

std::string CTLZipFile::getRootPath(const char* path) {
  const char* slash = std::strchr(path, '/');
  // A path with no slash has no root: the result is empty.
  return slash != nullptr ? std::string(path, static_cast<std::size_t>(slash - path)) : std::string();
}

const char* CTLZipFile::stepPath(const char* path) {
  const char* slash = std::strchr(path, '/');
  // Either separator ends the first component; with none the rest is empty.
  if (slash == nullptr) slash = std::strchr(path, '\\');
  return slash != nullptr ? slash + 1 : "";
}

const char* CTLZipFile::getFileName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) slash = std::strrchr(path, '\\');
  return slash != nullptr ? slash + 1 : path;
}

CTLFileObj* CTLZipFile::getFileObj(const zip_file_info* entry) {
  // Features this reader does not follow are refused rather than misread.
  if ((entry->m_nFlags & 0x9) != 0 || (entry->m_nMethod != 0 && entry->m_nMethod != 8)) return nullptr;
  const long length = GetLength64();
  char local[kLocalBytes];
  if (static_cast<long>(entry->m_nLocalOffset) + kLocalBytes > length || !ReadAt(entry->m_nLocalOffset, local, kLocalBytes) ||
      TL_GetLE32(local) != kLocalSignature)
    return nullptr;
  // The local sizes must be the central ones: either could be the forged one.
  if (TL_GetLE32(local + 18) != entry->m_nCompressedSize || TL_GetLE32(local + 22) != entry->m_nSize) return nullptr;
  const unsigned long compressed = entry->m_nCompressedSize;
  const unsigned long size = entry->m_nSize;
  // The data follows the local header's own name and extra field, whose lengths may differ from
  // the central ones.
  const long data = static_cast<long>(entry->m_nLocalOffset) + kLocalBytes + TL_GetLE16(local + 26) + TL_GetLE16(local + 28);
  if (data + static_cast<long>(compressed) > length) return nullptr;
  // A stored entry must keep its size; a deflated one is limited to kLargestEntry and to
  // TL_DEFLATE_MAX_RATIO times its compressed size.
  if (entry->m_nMethod == 0 ? size != compressed : (size > kLargestEntry || size > compressed * TL_DEFLATE_MAX_RATIO))
    return nullptr;
  // No compressed bytes is valid only for an empty entry.
  if (compressed == 0) return size == 0 ? MemoryFile(nullptr, 0) : nullptr;
  std::string bytes(compressed, '\0');
  if (!ReadAt(data, bytes.data(), static_cast<int>(compressed))) return nullptr;
  if (entry->m_nMethod == 0) return MemoryFile(bytes.data(), static_cast<unsigned int>(compressed));
  std::string out;
  if (!Inflate(bytes.data(), static_cast<unsigned int>(compressed), out, static_cast<unsigned int>(size))) return nullptr;
  const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(size));
  // The inflated bytes must match the CRC in the local header.
  if (crc != TL_GetLE32(local + 14)) return nullptr;
  return MemoryFile(out.data(), static_cast<unsigned int>(size));
}

CTLFileObj* CTLZipFile::GetPackFile(const char* path) {
  const auto* file = dynamic_cast<const zip_file_info*>(getFileInfo(path, &m_index));
  return file != nullptr ? getFileObj(file) : nullptr;
}

// Releases a file returned by GetPackFile.
void CTLZipFile::ReleasePackFile(CTLFileObj* file) { delete file; }

// Files fill in sizes and CRC and return the CRC; folders get attribute 0x10 and return 0.
unsigned int CTLZipFile::getFileStatus(const zip_base_file_info* entry, TLPackFileStatus& status) {
  status.m_strName = entry->m_strName;
  status.m_tModify = entry->m_tModify;
  status.m_strComment = entry->m_strComment;
  if (const auto* file = dynamic_cast<const zip_file_info*>(entry)) {
    status.m_nCompressedSize = file->m_nCompressedSize;
    status.m_nSize = file->m_nSize;
    status.m_nCrc = file->m_nCrc;
    return file->m_nCrc;
  }
  status.m_nAttributes = 0x10;
  return 0;
}

bool CTLZipFile::GetPackFileStatus(const char* path, TLPackFileStatus& status) {
  const zip_base_file_info* entry = getFileInfo(path, &m_index);
  if (entry == nullptr) return false;
  getFileStatus(entry, status);
  return true;
}

bool CTLZipFile::setFileTime(const char* path, long time) {
  TLFileStatus status{};
  if (TL_GetFileStatus(path, status) != 0) return false;
  // Both modification and access times get the entry's time.
  status.m_mtime = time;
  status.m_atime = time;
  return TL_SetFileStatus(path, status) == 0;
}

bool CTLZipFile::IsSafeEntryName(const std::string& name) {
  // Refuses empty names, absolute paths, backslashes, drive letters and any ".." component:
  // "a/../b" fails at its second component, while "a..b" passes.
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    // For the last component the count is npos, so the comparison runs to the end of the name.
    if (name.compare(start, slash == std::string::npos ? std::string::npos : slash - start, "..") == 0) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool CTLZipFile::extractToFile(const char* directory, const zip_base_file_info* entry) {
  if (!IsSafeEntryName(entry->m_strName)) return false;
  // The name is appended directly, so the directory must end with a separator.
  const std::string target = std::string(directory) + entry->m_strName;
  if (const auto* folder = dynamic_cast<const zip_dir_info*>(entry)) {
    TL_mkdir((target + "/").c_str());
    bool safe = true;
    // Each member is extracted before the && so a failure does not stop the rest.
    for (const auto& [key, member] : folder->m_members) safe = extractToFile(directory, member) && safe;
    setFileTime(target.c_str(), static_cast<long>(entry->m_tModify));
    return safe;
  }
  CTLFileObj* file = getFileObj(static_cast<const zip_file_info*>(entry));
  // An entry that cannot be read is skipped without making the result false.
  if (file == nullptr) return true;
  TL_mkdir(target.c_str());
  if (file->GetLength() > 0) {
    file->CopyTo(target.c_str());
  } else {
    CTLFileObj empty;
    empty.Open(target.c_str(), TL_FILE_DISK | 0x0002);
  }
  delete file;
  setFileTime(target.c_str(), static_cast<long>(entry->m_tModify));
  return true;
}

bool CTLZipFile::ExtractTo(const char* directory) {
  if (directory == nullptr) return false;
  bool safe = true;
  // Every top-level entry is tried; the result is false if any name was refused.
  for (const auto& [key, entry] : m_index) safe = extractToFile(directory, entry) && safe;
  return safe;
}

namespace {

// Offers the entries of one level; false once the visitor stopped the visit.
bool VisitLevel(const ZipIndex& level, CTLPackFileVisitor* visitor, const char* spec, bool recursive) {
  for (const auto& [key, entry] : level) {
    const auto* folder = dynamic_cast<const zip_dir_info*>(entry);
    if (folder != nullptr && recursive) {
      if (!VisitLevel(folder->m_members, visitor, spec, recursive)) return false;
      continue;
    }
    if (TL_StringMatchSpec(CTLZipFile::getFileName(entry->m_strName.c_str()), spec) == 0) continue;
    TLPackFileStatus status;
    CTLZipFile::getFileStatus(entry, status);
    if (!visitor->OnPackFile(status)) return false;
  }
  return true;
}

}  // namespace

void CTLZipFile::VisitPackFile(CTLPackFileVisitor* visitor, const char* spec, bool recursive) {
  if (visitor == nullptr || spec == nullptr) return;
  while (*spec == '/') ++spec;
  const char* last = std::strrchr(spec, '/');
  if (last == nullptr) {
    VisitLevel(m_index, visitor, spec, recursive);
    return;
  }
  const std::string folderPath(spec, static_cast<std::size_t>(last - spec));
  auto* folder = dynamic_cast<zip_dir_info*>(getFileInfo(folderPath.c_str(), &m_index));
  if (folder != nullptr) VisitLevel(folder->m_members, visitor, last + 1, recursive);
}

}  // namespace pendrel
