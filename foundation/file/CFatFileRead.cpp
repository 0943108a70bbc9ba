// Reading a container: look-ups, chains, names and walks.
#include <cstdio>
#include <cstring>

#include "file/CFatFile.h"
#include "file/TLFileError.h"
#include "file/TLPathUtil.h"
#include "util/CTLSmartBuffer.h"

namespace pendrel {
namespace {

const char* LastComponent(const char* name) { return name != nullptr ? TL_FindFileName(name) : nullptr; }

}  // namespace

int CFatFile::_FindFile(const char* name, int* length, int* slot) {
  if (name == nullptr || !HasContainer()) return 0;
  const auto found = m_names.find(name);
  if (found == m_names.end()) return 0;
  const IndexEntry& entry = m_index[static_cast<std::size_t>(found->second)];
  if (length != nullptr) *length = entry.length;
  if (slot != nullptr) *slot = found->second;
  return entry.firstCluster;
}

int CFatFile::FindFile(const char* name, int* length, int* slot) {
  return _FindFile(LastComponent(name), length, slot);
}

std::vector<int> CFatFile::ChainOf(int firstCluster) const {
  std::vector<int> chain;
  const int clusters = static_cast<int>(m_map.size());
  for (int c = firstCluster; c >= 1 && c <= clusters && static_cast<int>(chain.size()) < clusters;) {
    const MapEntry& entry = m_map[static_cast<std::size_t>(c - 1)];
    if (entry.used == 0) break;
    chain.push_back(c);
    c = entry.next;
  }
  return chain;
}

const char* CFatFile::GotoCluster(int& cluster) {
  const int clusters = static_cast<int>(m_map.size());
  if (cluster < 1 || cluster > clusters || m_map[static_cast<std::size_t>(cluster - 1)].used == 0) {
    cluster = 0;
    return nullptr;
  }
  const MapEntry& entry = m_map[static_cast<std::size_t>(cluster - 1)];
  std::memset(m_cluster.data(), 0, m_cluster.size());
  const int want = entry.used <= m_cluster.size() ? entry.used : static_cast<int>(m_cluster.size());
  const int got = ReadAt(ClusterOffset(cluster), m_cluster.data(), want);
  m_nClusterFill = static_cast<unsigned short>(got > 0 ? got : 0);
  cluster = m_nClusterFill != 0 ? entry.next : 0;
  return m_nClusterFill != 0 ? m_cluster.data() : nullptr;
}

int CFatFile::_GetFileToBuffer(char* out, int capacity, int firstCluster) {
  int copied = 0;
  int cluster = firstCluster;
  // A damaged map could loop; no chain is longer than the map.
  for (std::size_t steps = 0; cluster != 0 && steps < m_map.size(); ++steps) {
    const char* data = GotoCluster(cluster);
    if (data == nullptr || m_nClusterFill > capacity - copied) break;
    std::memcpy(out + copied, data, m_nClusterFill);
    copied += m_nClusterFill;
  }
  return copied;
}

long CFatFile::ChainBytes(int firstCluster) const {
  long bytes = 0;
  for (const int cluster : ChainOf(firstCluster)) {
    const unsigned short used = m_map[static_cast<std::size_t>(cluster - 1)].used;
    bytes += used < m_nClusterSize ? used : m_nClusterSize;
  }
  return bytes;
}

// The whole sub-file, or a code: a chain that does not deliver the recorded length is damage.
// The length is checked against the chain before the copy is allocated.
int CFatFile::ReadChain(int firstCluster, int length, std::string& out) {
  out.clear();
  if (length == 0) return 0;
  if (length < 0 || length > ChainBytes(firstCluster)) return TL_FAT_BAD_CHAIN;
  out.assign(static_cast<std::size_t>(length), '\0');
  return _GetFileToBuffer(out.data(), length, firstCluster) == length ? 0 : TL_FAT_BAD_CHAIN;
}

CTLFileObj* CFatFile::GetFile(const char* name) {
  int length = 0;
  const int first = FindFile(name, &length, nullptr);
  std::string bytes;
  if (first <= 0 || length <= 0 || ReadChain(first, length, bytes) != 0) return nullptr;
  auto* file = new CTLFileObj();
  if (file->OpenMemFile(bytes.data(), length, 0) < 0) {
    delete file;
    return nullptr;
  }
  file->SeekToBegin();
  return file;
}

void CFatFile::ReleaseFile(CTLFileObj* file) { delete file; }

int CFatFile::GetFile(const char* name, CTLSmartBuffer& out) {
  int length = 0;
  const int first = FindFile(name, &length, nullptr);
  std::string bytes;
  if (first <= 0 || length <= 0 || ReadChain(first, length, bytes) != 0) return -1;
  return out.AppendData(bytes.data(), length, 0) != nullptr ? 0 : -1;
}

int CFatFile::GetFileModifyTime(const char* name) {
  int slot = -1;
  if (FindFile(name, nullptr, &slot) <= 0) return -1;
  return static_cast<int>(m_index[static_cast<std::size_t>(slot)].modifyTime);
}

int CFatFile::ForeachFile(TLFatVisitor visitor) {
  if (!HasContainer()) return TL_FILE_NOT_OPEN;
  for (const IndexEntry& entry : m_index) {
    if (visitor.empty()) break;
    if (visitor(EntryName(entry).c_str(), 0) < 0) break;
  }
  return 0;
}

const char* CFatFile::GetFileName(const char* path, char*) const {
  if (path == nullptr || *path == 0) return nullptr;
  return TL_FindFileName(path);
}

CString CFatFile::GetNewSaveFileName(const char* extension) {
  std::string suffix;
  if (extension != nullptr && *extension != 0) suffix = "." + std::string(extension, strnlen(extension, 15));
  char candidate[64];
  do {
    std::snprintf(candidate, sizeof(candidate), "%d%s", m_nNextName++, suffix.c_str());
    candidate[30] = 0;
  } while (m_names.count(candidate) != 0);
  return CString(candidate);
}

CTLFileObj* CFatFile::GetEmptyFile(int size) {
  if (size < 0) return nullptr;
  auto* file = new CTLFileObj();
  if (file->OpenMemFile(nullptr, 0, size) < 0) {
    delete file;
    return nullptr;
  }
  return file;
}

}  // namespace pendrel
