#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The text codec of the risk-assessment page and its texts: Base64's structure (three bytes to
// four characters, "=" padding) over an alphabet of our own order in the standard variant, and
// over the URL- and filename-safe alphabet in the web-safe one. Standard decoders cannot read the
// standard variant; the broker's side that encodes the page uses the same order.
//
// Every operation gives a null result on failure and when the result would be empty: empty or
// missing input, a character outside the alphabet, a misplaced or missing "=", an incomplete last
// group, left-over bits that are not zero, a string that is not ASCII. No partial result is ever
// returned. Decoding skips white space (tab, line feed, vertical tab, form feed, carriage return,
// space, bytes 160 and 255) anywhere, and a zero byte ends the input. The standard variant always
// writes padding and requires it; the web-safe variant writes it when asked and accepts it either
// way. Stateless; safe from any thread.
class Base64_FXCP
{
public:
    static QByteArray encodeData(const QByteArray& data);
    static QByteArray encodeBytes(const char* bytes, qsizetype length);
    static QString stringByEncodingData(const QByteArray& data);
    static QString stringByEncodingBytes(const char* bytes, qsizetype length);
    static QByteArray decodeData(const QByteArray& data);
    static QByteArray decodeBytes(const char* characters, qsizetype length);
    static QByteArray decodeString(const QString& text);

    static QByteArray webSafeEncodeData(const QByteArray& data, bool padded);
    static QByteArray webSafeEncodeBytes(const char* bytes, qsizetype length, bool padded);
    static QString stringByWebSafeEncodingData(const QByteArray& data, bool padded);
    static QString stringByWebSafeEncodingBytes(const char* bytes, qsizetype length, bool padded);
    static QByteArray webSafeDecodeData(const QByteArray& data);
    static QByteArray webSafeDecodeBytes(const char* characters, qsizetype length);
    static QByteArray webSafeDecodeString(const QString& text);

    // The standard variant's alphabet: character i stands for the 6-bit value i.
    static constexpr char StandardAlphabet[] = "QWERTYUIOPASDFGHJKLZXCVBNMmnbvcxzlkjhgfdsapoiuytrewq9517384062+/";
    static constexpr char WebSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

private:
    using DecodingTable = std::array<signed char, 256>;

    static QByteArray baseEncode(const char* bytes, qsizetype length, const char* charset, bool padded);
    static QByteArray baseDecode(const char* characters, qsizetype length, const DecodingTable& table,
                                 bool requirePadding);
    // The core routines: the number of bytes written, 0 for failure.
    static qsizetype baseEncode(const unsigned char* src, qsizetype srcLen, char* destBytes, qsizetype destLen,
                                const char* charset, bool padded);
    static qsizetype baseDecode(const unsigned char* src, qsizetype srcLen, unsigned char* destBytes,
                                qsizetype destLen, const DecodingTable& table, bool requirePadding);
};
