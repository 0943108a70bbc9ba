#pragma once
// A container of many small named sub-files inside one file object ("fh1.0"): fixed-size
// clusters chained through a cluster map, and an index of 72-byte entries naming each sub-file.
//   0            12-byte head: "fh1.0\0", u16 head size H, u16 cluster size S, u16 cluster count N
//   H            N clusters of S bytes (1-based)
//   H + N*S      map: per cluster u16 bytes used (0 free), i32 next cluster (0 last)
//   H + N*(S+6)  u16 entry count E, then E entries: name[32], 28 reserved, u32 modify time,
//                i32 first cluster, i32 length
// Integers are little-endian. Every byte goes through the object's own Seek/Read/Write, so any
// backend works. Changes are patched in place; a save writes its new chain into free clusters,
// then the map and its entry (the switch), and only then frees the old chain, so a failed save
// keeps the old content. Growth of the cluster area is written (map and index at their new place,
// then the head) before any data lands where the old map lay.
// Names: public operations keep the last path component; a name has 1 to 32 bytes, compared
// byte for byte. Counts of clusters and slots never pass 65,535.
// Limits on a read: a sub-file's recorded length is believed only up to what its chain holds
// (each cluster's used bytes, at most the cluster size, over at most the map's clusters, so at
// most 65,535 x 65,535 bytes); a longer one is damage (TL_FAT_BAD_CHAIN), found before the copy
// is allocated.
// Thread safety: none; one thread at a time. Two objects on one file must not both write.

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "file/CFuncReadFromBuffer.h"
#include "file/CTLFileObj.h"
#include "mem/TLAllocator.h"

namespace pendrel {

class CTLSmartBuffer;

// Container result codes (besides the file object's 0x8002xxxx).
inline constexpr int TL_FAT_BAD_HEAD = static_cast<int>(0x90020001u);
inline constexpr int TL_FAT_SHORT_MAP = static_cast<int>(0x90020002u);
inline constexpr int TL_FAT_NO_COUNT = static_cast<int>(0x90020003u);
inline constexpr int TL_FAT_SHORT_INDEX = static_cast<int>(0x90020004u);
inline constexpr int TL_FAT_HEAD_WRITE = static_cast<int>(0x90020005u);
inline constexpr int TL_FAT_MAP_WRITE = static_cast<int>(0x90020006u);
inline constexpr int TL_FAT_COUNT_WRITE = static_cast<int>(0x90020007u);
inline constexpr int TL_FAT_INDEX_WRITE = static_cast<int>(0x90020008u);
inline constexpr int TL_FAT_EMPTY_CLUSTER = static_cast<int>(0x90020009u);
inline constexpr int TL_FAT_BAD_ARGUMENT = static_cast<int>(0x9002000Bu);
inline constexpr int TL_FAT_BAD_ENTRY = static_cast<int>(0x90020011u);
inline constexpr int TL_FAT_BAD_CHAIN = static_cast<int>(0x90020012u);

struct FatDefaultSize {
  unsigned short m_nClusterSize = 1024;
  unsigned short m_nClusterCount = 1024;
  unsigned short m_nIndexCount = 1000;
  unsigned short m_nClusterStep = 1024;
  unsigned short m_nIndexStep = 512;
};

// (name, value) for every slot, or (name, code) for a damaged sub-file; a negative answer stops
// a walk, an answer of 1 to a damage report removes the sub-file.
using TLFatVisitor = fastdelegate::FastDelegate2<const char*, int, int>;

class CFatFile : public CTLFileObj {
 public:
  // The low 16 bits give the cluster size of a container this object creates (0: 1024).
  explicit CFatFile(unsigned int clusterSize = 1024);
  ~CFatFile() override;

  void SetFatDefaultSize(const FatDefaultSize& sizes);

  int IsValidFile() override;
  // Reads the container, or creates one in an empty file; on failure closed again.
  int Open(const char* path, unsigned int flags) override;
  // Reads a memory image that must already be a container.
  int OpenMemFile(void* block, int length, int mode) override;
  void Close() override;
  int IsCurrentVersion() const;
  void SetCurrentVersion();

  // A memory file holding a copy of the sub-file; give it back with ReleaseFile.
  CTLFileObj* GetFile(const char* name);
  static void ReleaseFile(CTLFileObj* file);
  // Appends the sub-file's bytes to out: 0, or -1 with out unchanged.
  int GetFile(const char* name, CTLSmartBuffer& out);
  // Seconds since 1970, or -1 when absent.
  int GetFileModifyTime(const char* name);
  // The first cluster (<= 0: absent), length and slot through the non-null pointers.
  int FindFile(const char* name, int* length, int* slot);
  int ForeachFile(TLFatVisitor visitor);
  int GetFileAmount() const { return static_cast<int>(m_names.size()); }
  int GetIndexAmount() const { return static_cast<int>(m_index.size()); }
  using CTLFileObj::GetFileName;
  const char* GetFileName(const char* path, char* buffer) const;
  CString GetNewSaveFileName(const char* extension);
  static CTLFileObj* GetEmptyFile(int size);

  int SaveFile(const char* data, int length, const char* name);
  int SaveFile(const CTLSmartBuffer& data, const char* name);
  int SaveFile(CTLFileObj* source, const char* name);
  int RemoveFile(const char* name, long writeNow);
  int CheckFile(TLFatVisitor callback);

  // Appends to out the image of a patch container that turns older into this one (nothing when
  // they do not differ).
  int CompareFatFile(CFatFile& older, CTLSmartBuffer& out);
  int CompareFatFile(const char* olderPath, CTLSmartBuffer& out);
  // Flags bit 0: keep a target sub-file that is newer than the source's.
  int MergeFatFile(CTLSmartBuffer& patch, unsigned int flags);
  int MergeFatFile(const char* path, unsigned int flags);

 protected:
  struct MapEntry {
    unsigned short used = 0;
    int next = 0;
  };
  struct IndexEntry {
    char name[32] = {};
    unsigned int modifyTime = 0;
    int firstCluster = 0;
    int length = 0;
  };

  int _FindFile(const char* name, int* length, int* slot);
  int _SaveFile(TLFatReader reader, int length, const char* name);
  int _SaveToFile(TLFatReader reader, int length, const char* name, int modifyTime);
  int _SaveToFile(TLFatReader reader, int length, const char* name, int slot, int firstCluster, int modifyTime);
  int _RemoveFile(const char* name, long writeNow);
  int _RemoveFile(int slot, long writeNow);
  // Copies a chain into out while it fits; the bytes copied.
  int _GetFileToBuffer(char* out, int capacity, int firstCluster);
  // Loads cluster into the cluster buffer and moves cluster on along the chain; null at the end.
  const char* GotoCluster(int& cluster);
  int WriteCluster(int cluster);
  // First free cluster from the hint, growing the area (written at once) when none is left; 0
  // when it cannot grow.
  int GetEmptyCluster();
  // The front free slot, or a new one after the index grew (written at once); -1 on failure.
  int GetEmptyIndex(long& grew);
  void ClearFileIndex(int cluster);

  int SeekToCluster(int cluster);
  int SeekToClusterHead();
  int SeekToIndexHead();
  int SeekToIndex(int slot);

  int BuildFileHead();
  int ReadFileInfo();
  int ReadIndex();
  int WriteIndex(long writeHead, long writeCount, int firstSlot, int slotCount);
  void BuildMapIndex();
  void AllocClusterHead(int count);
  void AllocIndexHead(int count);
  void InitClusterBuffer(int size);
  void ClearData();

  bool IsReadOnly() const { return (m_nOpenFlags & TL_FILE_READONLY) != 0; }
  bool HasContainer() const { return IsOpen() && !m_map.empty(); }

 private:
  template <class T>
  using PoolVector = std::vector<T, tlallocator<T>>;

  long ClusterOffset(int cluster) const;
  long MapOffset() const;
  long CountOffset() const;
  long EntryOffset(int slot) const;
  int ReadAt(long offset, void* data, int length);
  int WriteAt(long offset, const void* data, int length, int shortCode);
  int WriteHead();
  int WriteMap();
  int WriteEntries(int firstSlot, int count);
  static std::string EntryName(const IndexEntry& entry);
  // 0 for a name the container can hold, else TL_FAT_BAD_ARGUMENT.
  static int CheckName(const char* name);
  int PreCheckData() const;
  // Grows the cluster area or the index ahead of a save that needs it; 0x80020015 past 65,535.
  int EnsureClusters(int needed);
  int EnsureSlot(int slot);
  int GrowClusters(int steps);
  int GrowIndex();
  int FreeClustersFromHint() const;
  // Collects a chain's clusters in order (stops at a bad link or a loop).
  std::vector<int> ChainOf(int firstCluster) const;
  // What the chain can deliver: its clusters' used bytes, each at most the cluster size.
  long ChainBytes(int firstCluster) const;
  void FreeChain(const std::vector<int>& chain);
  int ReadChain(int firstCluster, int length, std::string& out);
  int CopyInto(CFatFile& target, int slot);
  int MergeFrom(CFatFile& source, unsigned int flags);

  char m_szTag[6] = {};
  unsigned short m_nHeadSize = 0;
  unsigned short m_nClusterSize = 0;
  PoolVector<MapEntry> m_map;
  PoolVector<IndexEntry> m_index;
  PoolVector<char> m_cluster;
  unsigned short m_nClusterFill = 0;
  std::unordered_map<std::string, int> m_names;
  std::deque<int> m_freeSlots;
  FatDefaultSize m_defaults;
  int m_nClusterHint = 0;
  int m_nNextName = 0;
};

int CompareFatFile(const char* newerPath, const char* olderPath, CTLSmartBuffer& out);
int MergeFatFile(const char* targetPath, const char* sourcePath, unsigned int flags);
int MergeFatFile(const char* targetPath, CTLSmartBuffer& patch, unsigned int flags);

}  // namespace pendrel
