#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// The trade side's toolbox: class operations only, never instantiated, callable from any
// thread; none fails loudly: a failure is an empty text, an absent map, NO or -1.
//
// Texts cross into and out of the trade library as GB18030 C texts. The empty-text rule of the
// whole trade side: a text is empty when it is null, of length 0, or exactly "NULL" or "NUL"
// (case-sensitive, nothing trimmed).
class tools
{
public:
    using KeyValues = QMap<QString, QString>;

    tools() = delete;

    // The empty-text rule.
    static bool isNilOrEmpty(const QString& text);

    // GB18030 C text to a string: "" for a null or empty C text; when neither GB18030 nor strict
    // UTF-8 reads it, the bytes are repaired (_fixCString) and read again, else "".
    static QString CString2NSstring(const char* text);
    // GB18030, else strict UTF-8, else "".
    static QString _CString2NSstring(const char* text);
    // The bytes with 0xFF dropped, a lead byte (0x80 and up) kept with its follower when that is
    // 0x40 or more and not 0xFF, and dropped with it otherwise (alone at the end). A null QByteArray
    // for a null text; the bytes are followed by the zero QByteArray keeps after them.
    static QByteArray _fixCString(const char* text);
    // The GB18030 bytes of the string, zero-terminated as every QByteArray is: never a null
    // pointer; empty for an empty string (rule above) and for one GB18030 cannot carry.
    static QByteArray NSString2CString(const QString& text);
    // GBK C text to a string: a null string for a null text, "" for an empty one and, with one
    // console message, for bytes that do not decode. The process locale is left alone.
    static QString CString2NSstringRaw(const char* text);
    // The text when not empty, else the default when not empty, else "".
    static QString stringIsNilOrEmpty(const QString& text, const QString& defaultText);
    // Whether CString2NSstring of the C text equals the (non-null) string exactly.
    static bool Nsstring(const QString& text, const char* cText);

    // Standard Base64 of the text's UTF-8 bytes; "" for an empty text.
    static QString Base64Encode(const QString& text);
    // The UTF-8 text of standard Base64; "" for an empty text, invalid Base64 or bytes that are
    // not UTF-8.
    static QString Base64Decode(const QString& text);
    // The risk-assessment codec (Base64_FXCP, padded) of the text's UTF-8 bytes.
    static QString getBase64EncodeString(const QString& text);
    // The risk-assessment codec's bytes of the text after "%2B" -> "+", "%2F" -> "/", "%3D" -> "="
    // and "%61" -> "=", in that order; empty on failure.
    static QByteArray getBase64DecodeDataJHMode(const QString& text);
    // getBase64DecodeDataJHMode read as GB18030 text; "" when it does not read.
    static QString getBase64DecodeString(const QString& text);
    // The risk-assessment codec's bytes of the text after "%3D" -> "=".
    static QByteArray getBase64DecodeData(const QString& text);
    // The MD5 of the text's GB18030 bytes as 32 upper-case hexadecimal digits; "" for an empty
    // text or one GB18030 cannot carry.
    static QString getMd5String(const QString& text);
    // getMd5String of the file's bytes read as UTF-8; "" for an empty path or an unreadable file.
    static QString getMd5WithFilePath(const QString& path);

    // The decimal digits read as hexadecimal digits ("102" gives 0x102); 0 for an empty text; -1
    // when any character is not a digit 0-9 or the text has more digits than 64 bits hold (15).
    static qint64 getStringHex(const QString& text);
    // Not empty and exactly six characters.
    static bool isValidCodeLen(const QString& text);
    // Not empty and, white space around it aside, one integer with an optional sign.
    static bool isPureNumber(const QString& text);
    // The same with a decimal number (optional fraction and exponent).
    static bool isPureFloat(const QString& text);
    // Not empty and contains "http://" or "https://" anywhere.
    static bool isHTTPURLWithStr(const QString& text);
    // Whether the text contains one of the non-empty keys split at the separator, or else the
    // keys as one whole; NO for a null text or null keys.
    static bool String(const QString& text, const QString& keys, const QString& separator);

    // Pairs split at every separator, then at every key-value separator: pieces of exactly two
    // parts give key and value as they stand, others are skipped. Absent when the text or either
    // separator is empty. A later key replaces an earlier one.
    static std::optional<KeyValues> splitString(const QString& text, const QString& separator,
                                                const QString& subSeparator);
    // The same with the second part as the key and the first as the value.
    static std::optional<KeyValues> splitOppositeString(const QString& text, const QString& separator,
                                                        const QString& subSeparator);
    // Pairs split at the first key-value separator: pieces empty or of spaces only, without a key or
    // without a value are skipped; carriage returns in a value become line feeds; "NULL" and
    // "NUL" values stay as they are.
    static std::optional<KeyValues> splitString2(const QString& text, const QString& separator,
                                                 const QString& subSeparator);
};
