#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the broker sends the risk-assessment window, read without a widget: the lines of a command
// reply, the assessment page of an "ajax_html" reply, and the "action=" links the page navigates
// to. It also writes the only script the window runs in the page: a call of a page function.
//
// Scripts are never made from raw text: a function is called only when its name is identifiers
// joined by "." (so "f();alert(1)//" is never run), and every argument is a JSON literal that
// JSON itself wrote back out.
//
// Contract: class operations only; safe from any thread. Texts of links are GB18030 after their
// percent escapes are undone (UTF-8 for an alert's text); bytes that do not read give empty text.
class RiskPageReader
{
public:
    // A decoded page above this size is not written, and a cached one above it is not read.
    static constexpr qsizetype MaxPageBytes = 4 * 1024 * 1024;

    enum class LinkKind {
        // Empty, "NULL" or "NUL": the navigation is ignored and nothing else happens.
        Empty,
        // No "action=": the navigation proceeds.
        Proceed,
        // An action the window cannot act on (a text or alert link without "^"): ignored.
        Nothing,
        Close,
        Decode,
        Encode,
        AskAlert,
        Command,
    };

    struct Link
    {
        LinkKind kind = LinkKind::Empty;
        // Decode and Encode: the text between "&" and the first "^"; AskAlert: the alert's text.
        QString text;
        // Command: the command before the first "|"; empty sends nothing.
        QString command;
        // Command: the one further field of the "|" part, when both sides are given.
        QString fieldKey;
        QString fieldValue;
        // Decode, Encode and Command: the text after the first "^", empty without one.
        QString function;
    };

    RiskPageReader() = delete;

    // The "l_data" lines split at line feeds and each at its first "=": "NULL" and "NUL" values
    // become empty; empty when there is no line with a key.
    static QVariantMap replyValues(const QString& lines);
    // The page of an "ajax_html" reply's "data": "%2B", "%2F" and "%3D" unescaped, decoded with
    // the risk-assessment codec and cut just after the first "</html>" (kept whole without one).
    // None for empty data, data that does not decode, and a page above MaxPageBytes.
    static std::optional<QByteArray> pageOf(const QString& data);
    // A page text decoded the same way and read as GB18030; empty when it does not decode.
    static QString decodedText(const QString& text);
    static Link readLink(const QString& address);

    // Identifiers joined by ".": what a page function may be called by.
    static bool isCallableName(const QString& name);
    // The decoded text as a JSON value when it is one, else as a JSON string.
    static QJsonValue textArgument(const QString& decoded);
    // "name(<argument as JSON>)", or the name alone without an argument; none when the name is not
    // callable.
    static std::optional<QString> scriptCall(const QString& function, const std::optional<QJsonValue>& argument);
};
