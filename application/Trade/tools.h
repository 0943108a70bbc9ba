#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AlertPresenter;
class JYPlistManage;
class QColor;
class QFont;
class QTimeZone;
class QWidget;
class QuoteLoginService;
class QuoteMarketManager;
class TradeLayoutRegistry;
class configmanager;
struct TradeStyledText;

// The trade side's toolbox: class operations only, never instantiated, callable from any
// thread; none fails loudly: a failure is an empty text, an absent map, NO or -1.
//
// Texts cross into and out of the trade library as GB18030 C texts. The empty-text rule of the
// whole trade side: a text is empty when it is null, of length 0, or exactly "NULL" or "NUL"
// (case-sensitive, nothing trimmed).
//
// Collaborators come as pointers that default (null) to the shared instance, so tests hand in
// their own: the trade configuration for the mask lists of section "system" (read at every call,
// nothing cached), the quote login for the server's clock, and so on. The alert, layout and
// browser operations run on the GUI thread; everything else on any thread.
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

    // ---- Code classification by mask lists ----

    // Bits and values of a code type byte; getStringHex of a reply's "st_type" gives the same byte.
    enum CodeType : int {
        ShanghaiBit = 0x10,
        ShenzhenBit = 0x20,
        BShareBit = 0x02,
        SpecialMarket = 0x23,     // a name with 特 or 三板; replaces every other bit
        ShanghaiOptions = 0xE8,
        ShenzhenOptions = 0x38,
    };

    // 0 when the code matches one of the list's tokens cut at the separator (empty tokens skipped),
    // else the last token's non-zero result. A null list or code, an empty list or one of
    // separators only matches. In a token "?" matches any one character and "*" skips the code
    // to the next occurrence of the token's following character, so a trailing "*" needs one
    // more code character ("10*" does not match "10"); letters compare upper-cased.
    static int _mwstrcmp_mask(const char* maskList, const char* code, char separator);
    // A bond of the code type's market: Shanghai by [system] WT_DebtSH_Mask, Shenzhen by "10*;".
    static bool isDebt(const QString& code, int codeType, const configmanager* config = nullptr);
    // A repo: Shanghai by [system] WT_HGSH_Mask, Shenzhen by [system] WT_HGSZ_Mask.
    static bool isHuiGou(const QString& code, int codeType, const configmanager* config = nullptr);
    // Amounts counted in 张: Shanghai codes starting "0" and Shenzhen codes starting "10", else
    // [system] WT_ZhangMask.
    static bool isShowZhang(const QString& code, int codeType, const configmanager* config = nullptr);
    // 3 for codes of [system] WT_3Mask, else 2 (also for an empty code).
    static int getCodeDecimal(const QString& code, const configmanager* config = nullptr);
    // NO for an empty code and for codes of [system] WT_NO_Calc.
    static bool isCodeCalcZdkm(const QString& code, const configmanager* config = nullptr);
    // The code type of a market name ([system] WT_MASK_SH names Shanghai), as a signed byte:
    // Shanghai options read -24. 0 for a null name or one naming no market.
    static qint8 getCodeTypeByScmc(const QString& marketName, const configmanager* config = nullptr);
    // The quote market code holds A shares ("USHA" or "USZA").
    static bool isStockNeedCaclZichanWithQuotaMarket(const QString& quoteMarket);
    // The quote market of a trade market text: its getStringHex reading in decimal looked up in
    // the market manager ("17" looks up "23"); "" for an empty text or a number without an entry.
    static QString getQuotaMarketWithSetType(const QString& tradeMarket, const QuoteMarketManager* markets = nullptr);

    // ---- Order amounts and fees ----
    // The order-quote map holds the code and price reply's fields ("price", "stockcode",
    // "st_type", "s_typename", "st_mrdw", "st_xsdw", "st_mfare", "st_sfare", "st_afare", "gzlx")
    // and the funds "kyje", as texts or numbers; a missing field or one without a leading number
    // reads 0. With "st_mrdw" above 1 quantities are counts of buy units.

    // The money of an order, fees included, rounded to three decimals (a sell rounds its half
    // thousandth down); a repo ("s_typename" with 回购) costs unit x quantity x 100. 0 for an
    // empty map or a zero price. raw: the quantity is in single units, "st_mrdw" is ignored.
    static double countMoney(const QVariantMap& order, double quantity, bool buy, bool raw,
                             const configmanager* config = nullptr);
    // The largest quantity whose buy money does not exceed the funds; 0 for an empty map, a
    // missing or zero price, funds below the minimum commission, or a repo without a unit divisor
    // ("st_xsdw" 0 or missing). Never below 0.
    static double countCanBuy(const QVariantMap& order, const configmanager* config = nullptr);
    // The quantity over the buy unit when it is above 1; with unit 1 rounded down to tens (张) or
    // hundreds; unchanged for a unit of 0 or less.
    static double fixAmount(double quantity, bool isShowZhang, int buyUnit);
    // The quantity in lots, half a lot and more counting as one; the count itself without a lot
    // size; "0" for an empty count.
    static QString getShowValueWithCount(const QString& count, const QString& lotSize);
    // a + b and a - b at n decimals, each operand truncated toward zero first (1.005 + 2 at two
    // decimals is 3.00); 0.0 for a negative n or a result out of range.
    static double addForFrontNumber(double a, double b, int decimals);
    static double subForFrontNumber(double a, double b, int decimals);
    // The number narrowed to single precision and rounded half away from zero to the decimals,
    // as plain decimal text without trailing zeros; "NaN" for one that single precision cannot hold.
    static QString roundingForFloatNumber(double number, int decimals);
    // |number| <= 0.00001.
    static bool isZero(double number);

    // ---- Dates in Beijing time ----
    // The date patterns are Qt's (QDateTime::toString); formatting is in Asia/Shanghai whatever
    // the machine's zone.

    // Asia/Shanghai (UTC+8 where the system has no zone files), where market days are judged
    // whatever the machine's zone.
    static const QTimeZone& beijingTime();
    // The quote server's current date; "" for an empty pattern.
    static QString getDateWithFormatter(const QString& pattern, const QuoteLoginService* login = nullptr);
    // That moment; "" for 0 seconds or an empty pattern.
    static QString getDateStrWithTimestamp(qint64 secondsSince1970, const QString& pattern);
    // The local clock's seconds since 1970, rounded to a whole number.
    static QString getNativeTimestamp();

    // ---- Files under the documents folder ----

    // "<documents>/<name>/"; "" for an empty name or without a documents folder.
    static QString getSaveToDocumentsFileWithLastPath(const QString& folderName);
    // Writes the list as a property list, or the bytes, to "<documents>/<folder>/<file>", making
    // the missing folders first; the file is replaced in one step, so a failed write leaves the
    // previous one whole. Nothing for an empty file or folder name; failures are not reported.
    static void saveArrayWithName(const QString& fileName, const QVariantList& array, const QString& folderName);
    static void saveDataWithName(const QString& fileName, const QByteArray& data, const QString& folderName);
    // The bytes of "<documents>/<folder>/<file>" (the file name alone for an empty folder name);
    // nothing for an empty file name or a file that cannot be read.
    static std::optional<QByteArray> getDataToDocumentsFilesWithName(const QString& fileName,
                                                                     const QString& folderName);

    // ---- Layouts, styled text, browser, alerts (GUI thread) ----

    // A new widget built by the layout registered under the name; null for an unknown name.
    static QWidget* loadFormNibName(const QString& layoutName, const TradeLayoutRegistry* layouts = nullptr);
    // The text (a null one as "") with the colour and the font over the whole of it, where given.
    static TradeStyledText nsstring2AttributedString(const QString& text, const std::optional<QColor>& color,
                                                     const std::optional<QFont>& font);
    // Opens the address in the user's browser when isHTTPURLWithStr holds and it parses as an
    // http or https URL with a host; nothing otherwise.
    static void openURLToSafariWithURLStr(const QString& address);

    // Answers of the alert sheets: the first button, the second.
    static constexpr int AlertFirstButton = 1000;
    static constexpr int AlertSecondButton = 1001;
    using AlertHandler = std::function<void(int response)>;
    // A warning sheet on the window with "确认" and, when asked, "取消" (or the texts given, where
    // not empty), the title as message and the message as detail, and the application image of
    // the icon name when there is one. Returns at once; the handler gets AlertFirstButton or
    // AlertSecondButton once the user answers. While another alert is up the sheet waits its turn
    // (AlertPresenter::queueSheet), so a broker's answer is never lost to another alert; it goes
    // unshown only when its window is destroyed first.
    static void showAlertToWindow(QWidget* window, const QString& title, const QString& message,
                                  const QString& iconImage, bool isNeedCancenBtn, AlertHandler completionHandler,
                                  AlertPresenter* presenter = nullptr);
    static void showAlertToWindow(QWidget* window, const QString& title, const QString& message,
                                  const QString& iconImage, bool isNeedCancenBtn, const QString& yesText,
                                  const QString& noText, AlertHandler completionHandler,
                                  AlertPresenter* presenter = nullptr);

    // ---- Product and machine identity (any thread) ----

    // "product" and "version" of section "ProductVersion" of the bundle list, joined.
    static QString getTradeProductAndVersion(const JYPlistManage* plist = nullptr);
    // The IPv4 address of the first running interface that is not loopback; nothing when there
    // is none. Kept once found; a failed search asks again at the next call.
    static std::optional<QString> getLocalIP();
    // The host name without a trailing ".local"; read once.
    static QString getPCName();
    // "%08X-%08X-%08X" of the processor identification (leaf 1 EAX, leaf 3 EDX and ECX); zeros
    // where the processor has none. Read once.
    static QString getCPUSerial();
    // The hardware address of the first running interface that is not loopback, as six
    // upper-case hexadecimal pairs joined by "-"; nothing when there is none. Read at every call.
    static std::optional<QString> getMacAddr();
    // A dotted IPv4 address: four groups of 1 to 3 digits, each at most 255, not all 0.
    static bool isValidIP(const char* text);
    // The host name with a trailing ".local" dropped (not when it is the whole name).
    static QString pcNameFromHostName(const QString& hostName);
};
