/*
 * Writes a CTLValue to a CTLArchive and reads it back. The stored form is the type word followed
 * by a payload chosen by kind: an archive string for text, an int length and up to 4096 bytes for
 * a memo, and 8 raw data bytes for every other kind. Serialize picks the direction from the
 * archive's IsLoading. LoadFrom releases the current content first, so a failed read leaves a
 * released value.
 */
#include <algorithm>

#include "file/CTLArchive.h"
#include "file/CTLValue.h"
#include "util/CTLStaticBufferStruct.h"

namespace pendrel {

namespace {

constexpr int kMaxArchivedMemo = 4096;  // the format's limit
constexpr int kArchivedDataBytes = 8;

bool IsTextKind(unsigned short kind) { return kind == TLVT_SHORT_STRING || kind == TLVT_STRING; }

}  // namespace

void CTLValue::Serialize(CTLArchive& archive) {
  if (archive.IsLoading())
    LoadFrom(archive);
  else
    StoreTo(archive);
}

void CTLValue::StoreTo(CTLArchive& archive) const {
  // The whole type word goes out, flags included; LoadFrom masks the kind out of it again.
  const short type = static_cast<short>(m_nType);
  archive.WriteData(&type, 1);
  const unsigned short kind = GetKind();
  if (IsTextKind(kind)) {
    archive.WriteString(GetString().c_str());
  } else if (kind == TLVT_MEMO) {
    const CTLStaticBufferStruct memo = Memo();
    // Memos longer than 4096 bytes are cut on store, so a reload yields at most 4096 bytes.
    const int length =
        static_cast<int>(std::min<unsigned long>(memo.GetLength(), kMaxArchivedMemo));
    archive.WriteData(&length, 1);
    if (length > 0) archive.WriteData(memo.GetBuffer(), length);
  } else {
    archive.WriteData(reinterpret_cast<const char*>(m_data), kArchivedDataBytes);
  }
}

void CTLValue::LoadFrom(CTLArchive& archive) {
  Release();
  short type = 0;
  // A failed read of the type word returns with the value already released.
  if (archive.ReadData(&type, 1) != 0) return;
  const unsigned short word = static_cast<unsigned short>(type);
  const unsigned short kind = word & TLVT_KIND_MASK;
  if (IsTextKind(kind)) {
    tlstring text;
    if (archive.ReadString(text) == 0) SetString(text.c_str(), text.size());
  } else if (kind == TLVT_MEMO) {
    int length = 0;
    char bytes[kMaxArchivedMemo] = {};
    // Any length outside 1 to 4096, or a short read of the bytes, loads an empty memo instead.
    const bool loaded = archive.ReadData(&length, 1) == 0 && length > 0 &&
                        length <= kMaxArchivedMemo && archive.ReadData(bytes, length) == 0;
    SetMemo(loaded ? bytes : nullptr, loaded ? static_cast<unsigned long>(length) : 0);
  } else {
    unsigned char data[kArchivedDataBytes] = {};
    if (archive.ReadData(reinterpret_cast<char*>(data), kArchivedDataBytes) != 0) return;
    if (IsSharedKind(kind)) return;  // never a holder from stored bytes
    // The type is set only after every check passes, so each early return above leaves the
    // released state.
    m_nType = word;
    std::copy(data, data + kArchivedDataBytes, m_data);
  }
}

}  // namespace pendrel
