#pragma once
// The field transforms of the trade request head: each key of the table writes its value into
// its place in the 299-byte head, and says (1) whether the key also travels as a key=value line.

struct UltiTradeRequest;

using TTextTransform = int (*)(UltiTradeRequest& head, const char* text, unsigned char* field, int width);
using TIntTransform = int (*)(UltiTradeRequest& head, int value, unsigned char* field, int width);
using TDoubleTransform = int (*)(UltiTradeRequest& head, double value, unsigned char* field, int width);

struct TRequestTransform {
  const char* key;
  TTextTransform text;
  TIntTransform integer;
  TDoubleTransform decimal;
  int offset;
  int width;
};

inline constexpr const char* TRT_KEY_TYPE = "req_type";
inline constexpr const char* TRT_KEY_LOGIN_ACCOUNT = "account";
inline constexpr const char* TRT_KEY_VERSION = "version";
inline constexpr const char* TRT_KEY_DYNPWD = "dyn_password";
inline constexpr const char* TRT_KEY_NEWPWD = "new_password";
inline constexpr const char* TRT_KEY_OLDPWD = "old_password";
inline constexpr const char* TRT_KEY_PASSWORD = "password";
inline constexpr const char* TRT_KEY_STOCKCODE = "stockcode";
inline constexpr const char* TRT_KEY_MKCODE = "mkcode";
inline constexpr const char* TRT_KEY_PRICE = "price";
inline constexpr const char* TRT_KEY_AMOUNT = "amount";
inline constexpr const char* TRT_KEY_GDZH = "gdzh";
inline constexpr const char* TRT_KEY_HTBH = "htbh";
inline constexpr const char* TRT_KEY_YHZZMM = "yhzzmm";
inline constexpr const char* TRT_KEY_YHZZJE = "yhzzje";
inline constexpr const char* TRT_KEY_NEWPWDMD5 = "new_password_md5";
inline constexpr const char* TRT_KEY_OLDPWDMD5 = "old_password_md5";
inline constexpr const char* TRT_KEY_EXTEND_FLAG = "extend_flag";
inline constexpr const char* TRT_KEY_LOGIN_ACCOUNT_TYPE = "account_type";
inline constexpr const char* TRT_KEY_REQ_FLAG_ADD = "req_flag";
inline constexpr const char* TRT_KEY_DEPTID = "deptid";
inline constexpr const char* TRT_KEY_PAGE_LOC = "page_loc";
inline constexpr const char* TRT_KEY_QSRQ = "qsrq";
inline constexpr const char* TRT_KEY_JZRQ = "jzrq";
// Keys the session sets that have no transform.
inline constexpr const char* TRT_KEY_DYNTOKEN = "dyntoken";
inline constexpr const char* TRT_KEY_MD5DYNPWD = "md5dynpwd";
inline constexpr const char* TRT_KEY_EX_DYNPWD = "dynpwd";
// Set as "password" to send an all-zero password field.
inline constexpr const char TRT_VALUE_EMPTYPWD[] = "\xFF\xFF\xFF\xFF";

inline constexpr int kTradeTransformCount = 24;
extern const TRequestTransform g_table[kTradeTransformCount];

// The row of key, compared without regard to ASCII case; null when the key has none.
const TRequestTransform* FindRequestTransform(const char* key);
