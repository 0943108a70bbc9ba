#pragma once
// Result codes and item type codes of the binary archive (file/CTLArchive.h).

namespace pendrel {

inline constexpr int TLARC_NO_ITEM = static_cast<int>(0x80090002u);    // no item head left
inline constexpr int TLARC_NOT_ITEM = static_cast<int>(0x80090003u);   // no '[' at the head
inline constexpr int TLARC_ZERO_SIZE = static_cast<int>(0x80090004u);  // element size 0
inline constexpr int TLARC_SHORT_DATA =
    static_cast<int>(0x80090006u);  // data shorter than its head
inline constexpr int TLARC_NO_CONVERSION =
    static_cast<int>(0x80090007u);                                    // stored type not convertible
inline constexpr int TLARC_NOT_TEXT = static_cast<int>(0x80090008u);  // ReadString met no text
inline constexpr int TLARC_NO_ROOM_HEAD =
    static_cast<int>(0x80090009u);  // fixed buffer: no room for a head
inline constexpr int TLARC_NO_ROOM_DATA =
    static_cast<int>(0x8009000Au);  // fixed buffer: no room for data
inline constexpr int TLARC_NO_OBJECT = static_cast<int>(0x80090010u);   // no object frame left
inline constexpr int TLARC_NOT_OBJECT = static_cast<int>(0x80090011u);  // no begin frame here
inline constexpr int TLARC_BAD_CRC = static_cast<int>(0x80090012u);     // begin frame CRC mismatch
inline constexpr int TLARC_NO_OBJECT_END = static_cast<int>(0x80090019u);  // end frame not found
inline constexpr int TLARC_NO_CLASS = static_cast<int>(0x80090021u);  // WriteObject without a class
inline constexpr int TLARC_BAD_CLASS_NAME =
    static_cast<int>(0x80090022u);  // empty or above 30 characters
inline constexpr int TLARC_NO_ROOM_BEGIN =
    static_cast<int>(0x80090023u);  // fixed buffer: no begin frame
inline constexpr int TLARC_NO_ROOM_END =
    static_cast<int>(0x80090024u);  // fixed buffer: no end frame
inline constexpr int TLARC_READ_ON_STORE = static_cast<int>(0x80090030u);
inline constexpr int TLARC_WRITE_ON_LOAD = static_cast<int>(0x80090031u);
inline constexpr int TLARC_TOO_LARGE = static_cast<int>(0x80090032u);  // > 65535, or type code 0

// Item type codes: the low 4 bits give the element size, the high 4 bits the kind.
inline constexpr unsigned char TLARC_CHAR = 0x11;
inline constexpr unsigned char TLARC_INT16 = 0x32;
inline constexpr unsigned char TLARC_TEXT = 0x21;
inline constexpr unsigned char TLARC_INT32 = 0x44;
inline constexpr unsigned char TLARC_FLOAT = 0x54;
inline constexpr unsigned char TLARC_INT64 = 0x68;
inline constexpr unsigned char TLARC_DOUBLE = 0x78;

}  // namespace pendrel
