#include "file/CFatFile.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "file/TLFileError.h"
#include "file/TLLittleEndian.h"

namespace pendrel {
namespace {

constexpr int kHeadBytes = 12;
constexpr int kMapEntryBytes = 6;
constexpr int kIndexEntryBytes = 72;
constexpr int kNameBytes = 32;
constexpr char kTag[6] = {'f', 'h', '1', '.', '0', '\0'};

// The number a name starts with, plus one; 0 when that number leaves no room for the names that
// count on from it (at most one per slot).
int NextNameAfter(const std::string& name) {
  const long number = std::strtol(name.c_str(), nullptr, 10);
  const bool roomy = number >= INT_MIN && number < INT_MAX - 0x10000;
  return roomy ? static_cast<int>(number) + 1 : 0;
}

}  // namespace

CFatFile::CFatFile(unsigned int clusterSize) {
  const unsigned short size = static_cast<unsigned short>(clusterSize & 0xFFFF);
  m_defaults.m_nClusterSize = size != 0 ? size : 1024;
}

CFatFile::~CFatFile() { ClearData(); }

void CFatFile::SetFatDefaultSize(const FatDefaultSize& sizes) { m_defaults = sizes; }

void CFatFile::ClearData() {
  std::memset(m_szTag, 0, sizeof(m_szTag));
  m_nHeadSize = 0;
  m_nClusterSize = 0;
  PoolVector<MapEntry>().swap(m_map);
  PoolVector<IndexEntry>().swap(m_index);
  PoolVector<char>().swap(m_cluster);
  m_nClusterFill = 0;
  m_names.clear();
  m_freeSlots.clear();
  m_nClusterHint = 0;
}

int CFatFile::IsValidFile() {
  if (!IsOpen() || m_szTag[0] != 'f' || m_szTag[1] != 'h') return 0;
  return GetLength64() >= m_nHeadSize ? 1 : 0;
}

int CFatFile::Open(const char* path, unsigned int flags) {
  int result = CTLFileObj::Open(path, flags);
  if (result != 0) return result;
  result = GetLength64() != 0 ? ReadFileInfo() : BuildFileHead();
  if (result != 0) Close();
  return result;
}

int CFatFile::OpenMemFile(void* block, int length, int mode) {
  int result = CTLFileObj::OpenMemFile(block, length, mode);
  if (result >= 0) result = ReadFileInfo();
  if (result != 0) Close();
  return result;
}

void CFatFile::Close() {
  CTLFileObj::Close();
  ClearData();
}

int CFatFile::IsCurrentVersion() const { return std::memcmp(m_szTag, kTag, sizeof(kTag)) == 0 ? 1 : 0; }

void CFatFile::SetCurrentVersion() {
  if (!HasContainer() || IsReadOnly()) return;
  std::memcpy(m_szTag, kTag, sizeof(kTag));
  WriteHead();
}

long CFatFile::ClusterOffset(int cluster) const {
  return m_nHeadSize + static_cast<long>(cluster - 1) * m_nClusterSize;
}

long CFatFile::MapOffset() const { return m_nHeadSize + static_cast<long>(m_map.size()) * m_nClusterSize; }

long CFatFile::CountOffset() const { return MapOffset() + static_cast<long>(m_map.size()) * kMapEntryBytes; }

long CFatFile::EntryOffset(int slot) const { return CountOffset() + 2 + static_cast<long>(slot) * kIndexEntryBytes; }

int CFatFile::SeekToCluster(int cluster) { return Seek64(ClusterOffset(cluster), 0) < 0 ? TL_FILE_FAILED : 0; }
int CFatFile::SeekToClusterHead() { return Seek64(MapOffset(), 0) < 0 ? TL_FILE_FAILED : 0; }
int CFatFile::SeekToIndexHead() { return Seek64(CountOffset(), 0) < 0 ? TL_FILE_FAILED : 0; }
int CFatFile::SeekToIndex(int slot) { return Seek64(EntryOffset(slot), 0) < 0 ? TL_FILE_FAILED : 0; }

int CFatFile::ReadAt(long offset, void* data, int length) {
  const long at = Seek64(offset, 0);
  if (at < 0) return static_cast<int>(at);
  return Read(data, length);
}

int CFatFile::WriteAt(long offset, const void* data, int length, int shortCode) {
  const long at = Seek64(offset, 0);
  if (at < 0) return static_cast<int>(at);
  const int written = Write(data, length);
  if (written < 0) return written;
  return written == length ? 0 : shortCode;
}

int CFatFile::WriteHead() {
  char head[kHeadBytes] = {};
  std::memcpy(head, m_szTag, sizeof(m_szTag));
  TL_PutLE16(head + 6, m_nHeadSize);
  TL_PutLE16(head + 8, m_nClusterSize);
  TL_PutLE16(head + 10, static_cast<unsigned int>(m_map.size()));
  return WriteAt(0, head, kHeadBytes, TL_FAT_HEAD_WRITE);
}

int CFatFile::WriteMap() {
  std::string bytes(m_map.size() * kMapEntryBytes, '\0');
  for (std::size_t i = 0; i < m_map.size(); ++i) {
    TL_PutLE16(&bytes[i * kMapEntryBytes], m_map[i].used);
    TL_PutLE32(&bytes[i * kMapEntryBytes + 2], static_cast<unsigned int>(m_map[i].next));
  }
  return WriteAt(MapOffset(), bytes.data(), static_cast<int>(bytes.size()), TL_FAT_MAP_WRITE);
}

int CFatFile::WriteEntries(int firstSlot, int count) {
  std::string bytes(static_cast<std::size_t>(count) * kIndexEntryBytes, '\0');
  for (int i = 0; i < count; ++i) {
    const IndexEntry& entry = m_index[static_cast<std::size_t>(firstSlot + i)];
    char* at = &bytes[static_cast<std::size_t>(i) * kIndexEntryBytes];
    std::memcpy(at, entry.name, kNameBytes);
    TL_PutLE32(at + 60, entry.modifyTime);
    TL_PutLE32(at + 64, static_cast<unsigned int>(entry.firstCluster));
    TL_PutLE32(at + 68, static_cast<unsigned int>(entry.length));
  }
  return WriteAt(EntryOffset(firstSlot), bytes.data(), static_cast<int>(bytes.size()), TL_FAT_INDEX_WRITE);
}

int CFatFile::WriteIndex(long writeHead, long writeCount, int firstSlot, int slotCount) {
  int result = writeHead != 0 ? WriteHead() : 0;
  if (result == 0) result = WriteMap();
  if (result == 0 && writeCount != 0) {
    char count[2];
    TL_PutLE16(count, static_cast<unsigned int>(m_index.size()));
    result = WriteAt(CountOffset(), count, 2, TL_FAT_COUNT_WRITE);
  }
  if (result != 0 || firstSlot == -1) return result;
  const int slots = static_cast<int>(m_index.size());
  if (slotCount < 0 || firstSlot < 0 || firstSlot > slots) return TL_FAT_BAD_ARGUMENT;
  if (slotCount == 0 || firstSlot + slotCount > slots) slotCount = slots - firstSlot;
  return slotCount > 0 ? WriteEntries(firstSlot, slotCount) : 0;
}

void CFatFile::AllocClusterHead(int count) { m_map.resize(static_cast<std::size_t>(count)); }

void CFatFile::AllocIndexHead(int count) { m_index.resize(static_cast<std::size_t>(count)); }

void CFatFile::InitClusterBuffer(int size) {
  m_cluster.assign(static_cast<std::size_t>(size), '\0');
  m_nClusterFill = 0;
}

std::string CFatFile::EntryName(const IndexEntry& entry) {
  return std::string(entry.name, strnlen(entry.name, kNameBytes));
}

void CFatFile::BuildMapIndex() {
  m_names.clear();
  m_freeSlots.clear();
  int highest = -1;
  for (int slot = 0; slot < static_cast<int>(m_index.size()); ++slot) {
    const IndexEntry& entry = m_index[static_cast<std::size_t>(slot)];
    const bool named = entry.name[0] != 0;
    if (named && entry.firstCluster >= 0) {
      m_names[EntryName(entry)] = slot;
      highest = slot;
    } else if (!named && entry.firstCluster == 0) {
      m_freeSlots.push_back(slot);
    }
  }
  if (highest >= 0) m_nNextName = NextNameAfter(EntryName(m_index[static_cast<std::size_t>(highest)]));
}

int CFatFile::BuildFileHead() {
  if (IsReadOnly()) return TL_FILE_READ_ONLY;
  std::memcpy(m_szTag, kTag, sizeof(kTag));
  m_nHeadSize = kHeadBytes;
  m_nClusterSize = m_defaults.m_nClusterSize != 0 ? m_defaults.m_nClusterSize : 1024;
  AllocClusterHead(m_defaults.m_nClusterCount != 0 ? m_defaults.m_nClusterCount : 1024);
  AllocIndexHead(m_defaults.m_nIndexCount != 0 ? m_defaults.m_nIndexCount : 1000);
  InitClusterBuffer(m_nClusterSize);
  BuildMapIndex();
  return WriteIndex(1, 1, 0, 0);
}

int CFatFile::ReadFileInfo() {
  ClearData();
  const long fileLength = GetLength64();
  char head[kHeadBytes] = {};
  if (fileLength < 8 || ReadAt(0, head, 8) != 8) return TL_FAT_BAD_HEAD;
  const int headSize = static_cast<int>(TL_GetLE16(head + 6));
  const int wanted = headSize < kHeadBytes ? headSize : kHeadBytes;
  TL_PutLE16(head + 8, m_defaults.m_nClusterSize != 0 ? m_defaults.m_nClusterSize : 1024);
  TL_PutLE16(head + 10, m_defaults.m_nClusterCount != 0 ? m_defaults.m_nClusterCount : 1024);
  if (ReadAt(0, head, wanted) != wanted) return TL_FAT_BAD_HEAD;
  std::memcpy(m_szTag, head, sizeof(m_szTag));
  m_nHeadSize = static_cast<unsigned short>(headSize);
  m_nClusterSize = static_cast<unsigned short>(TL_GetLE16(head + 8));
  const int clusters = static_cast<int>(TL_GetLE16(head + 10));
  // Sizes from the file are checked against its length before any table is allocated.
  if (IsValidFile() == 0 || m_nClusterSize == 0 || clusters == 0) return TL_FAT_BAD_HEAD;
  const long mapOffset = headSize + static_cast<long>(clusters) * m_nClusterSize;
  const long countOffset = mapOffset + static_cast<long>(clusters) * kMapEntryBytes;
  if (countOffset > fileLength) return TL_FAT_SHORT_MAP;
  if (countOffset + 2 > fileLength) return TL_FAT_NO_COUNT;
  AllocClusterHead(clusters);
  return ReadIndex();
}

int CFatFile::ReadIndex() {
  const int clusters = static_cast<int>(m_map.size());
  std::string bytes(static_cast<std::size_t>(clusters) * kMapEntryBytes, '\0');
  if (ReadAt(MapOffset(), bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
    return TL_FAT_SHORT_MAP;
  for (int i = 0; i < clusters; ++i) {
    m_map[static_cast<std::size_t>(i)].used = static_cast<unsigned short>(TL_GetLE16(&bytes[i * kMapEntryBytes]));
    m_map[static_cast<std::size_t>(i)].next = static_cast<int>(TL_GetLE32(&bytes[i * kMapEntryBytes + 2]));
  }
  char count[2];
  if (ReadAt(CountOffset(), count, 2) != 2) return TL_FAT_NO_COUNT;
  const int slots = static_cast<int>(TL_GetLE16(count));
  if (CountOffset() + 2 + static_cast<long>(slots) * kIndexEntryBytes > GetLength64()) return TL_FAT_SHORT_INDEX;
  bytes.assign(static_cast<std::size_t>(slots) * kIndexEntryBytes, '\0');
  if (slots > 0 &&
      ReadAt(EntryOffset(0), bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
    return TL_FAT_SHORT_INDEX;
  AllocIndexHead(slots);
  for (int slot = 0; slot < slots; ++slot) {
    const char* at = &bytes[static_cast<std::size_t>(slot) * kIndexEntryBytes];
    IndexEntry& entry = m_index[static_cast<std::size_t>(slot)];
    std::memcpy(entry.name, at, kNameBytes);
    entry.modifyTime = TL_GetLE32(at + 60);
    entry.firstCluster = static_cast<int>(TL_GetLE32(at + 64));
    entry.length = static_cast<int>(TL_GetLE32(at + 68));
  }
  BuildMapIndex();
  InitClusterBuffer(m_nClusterSize);
  return 0;
}

}  // namespace pendrel
