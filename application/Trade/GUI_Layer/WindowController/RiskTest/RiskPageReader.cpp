/*
 * Turns broker texts into plain values for the risk window: reply lines into a map, an encoded
 * page into bytes, a navigated address into a Link, and a page function with its argument into a
 * script string. readLink matches an address on its raw percent-encoded form; the chosen helper
 * then undoes the escapes (GB18030 for codec and command links, UTF-8 for alerts) and cuts the
 * text at "^", "|" and "*".
 */
#include "Trade/GUI_Layer/WindowController/RiskTest/RiskPageReader.h"

#include "Platform/Gb18030Codec.h"
#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"
#include "Trade/tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString Action = u"action="_s;
const QByteArray PageEnd = "</html>"_ba;

QString unescapedForCodec(QString text)
{
    // Only these upper-case escapes of "+", "/" and "=" are undone; any other "%" stays, and the
    // decoder then rejects the text.
    return text.replace(u"%2B"_s, u"+"_s).replace(u"%2F"_s, u"/"_s).replace(u"%3D"_s, u"="_s);
}

QByteArray percentDecoded(const QString& address)
{
    return QByteArray::fromPercentEncoding(address.toUtf8());
}

// Strict: bytes that are not GB18030 give empty text, as a failed unescape gives no link.
QString gb18030Unescaped(const QString& address)
{
    const QString text = Gb18030Codec::decode(percentDecoded(address));
    return text.isNull() ? QString() : text;
}

// The text between the marker and the first "^", and the text after that "^"; none without a "^"
// after the marker.
std::optional<std::pair<QString, QString>> textAndFunction(const QString& link, const QString& marker)
{
    // The caret is the first "^" in the whole link, so one before the marker also gives none.
    // Example with marker "decode_base64_url&": "…action=decode_base64_url&abc^fn" gives text
    // "abc" and function "fn".
    const qsizetype markerAt = link.indexOf(marker);
    const qsizetype caret = link.indexOf(u'^');
    if (markerAt < 0 || caret < markerAt + marker.size())
        return std::nullopt;
    const qsizetype textAt = markerAt + marker.size();
    return std::pair{link.mid(textAt, caret - textAt), link.mid(caret + 1)};
}

RiskPageReader::Link codecLink(RiskPageReader::LinkKind kind, const QString& address, const QString& marker)
{
    RiskPageReader::Link link;
    const auto parts = textAndFunction(gb18030Unescaped(address), marker);
    if (!parts) {
        link.kind = RiskPageReader::LinkKind::Nothing;
        return link;
    }
    link.kind = kind;
    link.text = parts->first;
    link.function = parts->second;
    return link;
}

RiskPageReader::Link alertLink(const QString& address)
{
    static const QString marker = u"action=risk_ask_alert^"_s;
    RiskPageReader::Link link;
    // The text runs from just after "risk_ask_alert^" to the end, later "^" included; a link
    // without that "^" right after the action gives Nothing.
    const QString text = QString::fromUtf8(percentDecoded(address));
    const qsizetype at = text.indexOf(marker);
    link.kind = at < 0 ? RiskPageReader::LinkKind::Nothing : RiskPageReader::LinkKind::AskAlert;
    if (at >= 0)
        link.text = text.mid(at + marker.size());
    return link;
}

// The command runs from the first "action=" to the first "^" after it, or to the end without one.
RiskPageReader::Link commandLink(const QString& address)
{
    RiskPageReader::Link link;
    link.kind = RiskPageReader::LinkKind::Command;
    const QString text = gb18030Unescaped(address);
    const qsizetype at = text.indexOf(Action);
    if (at < 0)
        return link;
    const qsizetype caret = text.indexOf(u'^');
    const qsizetype commandAt = at + Action.size();
    // Example: "action=fund|acct*123^cb" gives commandAt 7 and caret 20, so commandText
    // "fund|acct*123", command "fund", key "acct", value "123" and function "cb". The field splits
    // at its first "*", so later "*" or "|" stay in the value.
    const QString commandText = caret >= commandAt ? text.mid(commandAt, caret - commandAt) : text.mid(commandAt);
    if (caret >= 0)
        link.function = text.mid(caret + 1);
    if (tools::isNilOrEmpty(commandText))
        return link;
    const qsizetype bar = commandText.indexOf(u'|');
    link.command = commandText.left(bar < 0 ? commandText.size() : bar);
    const QString field = bar < 0 ? QString() : commandText.mid(bar + 1);
    const qsizetype star = field.indexOf(u'*');
    if (tools::isNilOrEmpty(field) || star < 0)
        return link;
    const QString key = field.left(star);
    const QString value = field.mid(star + 1);
    // Both sides must be present, else the command goes without a field: "fund|acct*" keeps only
    // "fund".
    if (!tools::isNilOrEmpty(key) && !tools::isNilOrEmpty(value)) {
        link.fieldKey = key;
        link.fieldValue = value;
    }
    return link;
}

QString jsonArrayText(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

QVariantMap RiskPageReader::replyValues(const QString& lines)
{
    QVariantMap values;
    const std::optional<tools::KeyValues> pairs = tools::splitString2(lines, u"\n"_s, u"="_s);
    if (!pairs)
        return values;
    for (auto it = pairs->cbegin(); it != pairs->cend(); ++it)
        values.insert(it.key(), tools::isNilOrEmpty(it.value()) ? u""_s : it.value());
    return values;
}

std::optional<QByteArray> RiskPageReader::pageOf(const QString& data)
{
    if (tools::isNilOrEmpty(data))
        return std::nullopt;
    QByteArray page = Base64_FXCP::decodeString(unescapedForCodec(data));
    if (page.isEmpty())
        return std::nullopt;
    // Cut before the size check, so a larger decode that holds "</html>" early still passes once
    // its trailing bytes are dropped.
    if (const qsizetype end = page.indexOf(PageEnd); end >= 0)
        page.truncate(end + PageEnd.size());
    if (page.size() > MaxPageBytes)
        return std::nullopt;
    return page;
}

QString RiskPageReader::decodedText(const QString& text)
{
    const QString decoded = Gb18030Codec::decode(Base64_FXCP::decodeString(unescapedForCodec(text)));
    return decoded.isNull() ? QString() : decoded;
}

// The first kind whose text the link holds, in this order.
RiskPageReader::Link RiskPageReader::readLink(const QString& address)
{
    Link link;
    if (tools::isNilOrEmpty(address))
        return link;
    // Matching is on substrings of the whole address, so the order decides: one holding both
    // "action=closeDialog" and a codec action closes, and any "action=" link no earlier branch
    // claims becomes a Command.
    if (!address.contains(Action))
        link.kind = LinkKind::Proceed;
    else if (address.contains(u"action=closeDialog"_s))
        link.kind = LinkKind::Close;
    else if (address.contains(u"action=decode_base64_url&"_s))
        link = codecLink(LinkKind::Decode, address, u"decode_base64_url&"_s);
    else if (address.contains(u"action=encode_base64_url&"_s))
        link = codecLink(LinkKind::Encode, address, u"encode_base64_url&"_s);
    else if (address.contains(u"action=risk_go_back"_s))
        link.kind = LinkKind::Close;
    else if (address.contains(u"action=risk_ask_alert"_s))
        link = alertLink(address);
    else
        link = commandLink(address);
    return link;
}

bool RiskPageReader::isCallableName(const QString& name)
{
    // Anchored, so the whole name must match: "page.onDone" and "$cb" pass; "f()", "a..b" and an
    // empty name fail.
    static const QRegularExpression path(
        QRegularExpression::anchoredPattern(uR"([A-Za-z_$][A-Za-z0-9_$]*(\.[A-Za-z_$][A-Za-z0-9_$]*)*)"_s));
    return path.match(name).hasMatch();
}

QJsonValue RiskPageReader::textArgument(const QString& decoded)
{
    QJsonParseError error;
    // The brackets let QJsonDocument, which parses only an object or array at top level, accept a
    // bare scalar such as 42 or true; the one-element check turns "1,2", which parses as two
    // elements, into the string "1,2".
    const QJsonDocument wrapped = QJsonDocument::fromJson((u"["_s + decoded + u"]"_s).toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QJsonValue(decoded);
}

// Only the page's own functions run: a built-in of the browser (eval, setTimeout, document.write
// and the like) would turn a string argument back into script.
std::optional<QString> RiskPageReader::scriptCall(const QString& function, const std::optional<QJsonValue>& argument)
{
    if (!isCallableName(function))
        return std::nullopt;
    if (!argument)
        return function;
    const qsizetype lastDot = function.lastIndexOf(u'.');
    // The owner becomes "this" for the call: "page.ui.done" is applied with owner "page.ui", a
    // name without "." with undefined. The wrapper runs the target only when it is a function
    // whose source text does not read as native code, and passes the argument in a one-element
    // compact JSON array.
    const QString owner = lastDot < 0 ? u"undefined"_s : function.left(lastDot);
    return u"(function (f, owner, args) { if (typeof f === \"function\" && !/\\[native code\\]/.test(Function.prototype.toString.call(f))) f.apply(owner, args); })("_s
           + function + u", "_s + owner + u", "_s + jsonArrayText(QJsonArray{*argument}) + u")"_s;
}
