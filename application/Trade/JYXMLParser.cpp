/*
 * Turns reply bytes into m_xmlDic. transCodingXMLData chooses the bytes to read, keeping UTF-8 and
 * converting Chinese code pages. parse runs JYXMLMarkupCheck and then QXmlStreamReader, appending
 * one attribute dictionary per element under its qualified name. xmlParserWithData reports the
 * outcome to the delegate. dictionaryOf reuses each attribute position's strings from the previous
 * element.
 */
#include "Trade/JYXMLParser.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/ThreadTextDecoder.h"
#include "Trade/JYXMLMarkupCheck.h"
#include "Trade/JYXMLParserDelegate.h"

#include <QRegularExpression>
#include <QVariantList>
#include <QXmlStreamReader>

#include <optional>

const QString JYXMLParser::NoDataMessage = QStringLiteral("XML数据源为空");
const QString JYXMLParser::ParseErrorMessage = QStringLiteral("XML解析出错");

namespace {

const QString Utf8Name = QStringLiteral("UTF-8");

struct TextRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// Where the encoding name of the leading XML declaration lies; none without one.
std::optional<TextRange> declaredEncoding(QStringView text)
{
    if (!text.startsWith(QLatin1String("<?xml")))
        return std::nullopt;
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    if (end < 0)
        return std::nullopt;
    // Capture 2 is the quoted name, and the closing quote must match the opening one; for example,
    // encoding="GBK" gives "GBK".
    static const QRegularExpression attribute(QStringLiteral(R"(\sencoding\s*=\s*(["'])([^"'<>]*)\1)"));
    const QRegularExpressionMatch match = attribute.match(text.left(end).toString());
    if (!match.hasMatch())
        return std::nullopt;
    return TextRange{match.capturedStart(2), match.capturedLength(2)};
}

bool isChineseCodePage(QStringView name)
{
    for (const char* codePage : {"GB2312", "GBK", "GB18030"}) {
        if (name.compare(QLatin1String(codePage), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The declaration names a Chinese code page: re-declared as UTF-8 when the bytes decode.
QByteArray redeclared(const QByteArray& data)
{
    // The range is searched in the decoded text, so it indexes the characters that replace will
    // edit, not the bytes.
    QString text = Gb18030Codec::decode(data);
    const std::optional<TextRange> name = declaredEncoding(text);
    if (text.isNull() || !name)
        return data;
    return text.replace(name->start, name->length, Utf8Name).toUtf8();
}

// No declared encoding means UTF-8; a reply that is not is read as GB18030.
QByteArray undeclared(const QByteArray& data)
{
    if (!ThreadTextDecoder::decode(data, ThreadTextDecoder::Encoding::Utf8).isNull())
        return data;
    const QString text = Gb18030Codec::decode(data);
    return text.isNull() ? data : text.toUtf8();
}

} // namespace

JYXMLParser::JYXMLParser(JYXMLParserDelegate* delegate)
    : m_delegate(delegate)
{
}

void JYXMLParser::xmlParserWithData(const QByteArray& data)
{
    if (data.isEmpty()) {
        if (m_delegate)
            m_delegate->xmlParserFailureMsg(NoDataMessage);
        return;
    }
    const bool parsed = parse(transCodingXMLData(data));
    if (!m_delegate)
        return;
    if (parsed)
        m_delegate->xmlParserSuccess(m_xmlDic);
    else
        m_delegate->xmlParserFailureMsg(ParseErrorMessage);
}

// Names and many values repeat from element to element: a text that stands where the last
// element had it shares that element's copy, so a long list holds each of them once.
QVariantMap JYXMLParser::dictionaryOf(const QXmlStreamAttributes& attributes)
{
    QVariantMap dictionary;
    // The slots only grow, so an element with fewer attributes leaves the later slots for the next
    // wider element.
    if (m_lastNames.size() < attributes.size()) {
        m_lastNames.resize(attributes.size());
        m_lastValues.resize(attributes.size());
    }
    for (qsizetype i = 0; i < attributes.size(); ++i)
        dictionary.insert(shared(m_lastNames[i], attributes[i].qualifiedName()),
                          shared(m_lastValues[i], attributes[i].value()));
    return dictionary;
}

const QString& JYXMLParser::shared(QString& last, QStringView text)
{
    // A null slot compares equal to an empty text, so it is filled explicitly; an unchanged text
    // returns the stored, implicitly shared string.
    if (last.isNull() || last != text)
        last = text.toString();
    return last;
}

bool JYXMLParser::parse(const QByteArray& data)
{
    m_xmlDic.clear();
    // Clearing the slots keeps strings from an earlier reply out of this one.
    m_lastNames.clear();
    m_lastValues.clear();
    if (JYXMLMarkupCheck::refuses(data))
        return false;
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A declaration that still reaches the reader raises an error, which ends the loop and
        // fails the parse.
        if (token == QXmlStreamReader::DTD)
            reader.raiseError(QStringLiteral("document type declarations are refused"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.isEmpty())
            continue;
        const QString name = reader.qualifiedName().toString();
        // take and insert extend the name's list; for example, two <row a="1"> elements give a
        // list of two maps in document order.
        QVariantList occurrences = m_xmlDic.take(name).toList();
        occurrences.append(dictionaryOf(attributes));
        m_xmlDic.insert(name, occurrences);
    }
    return !reader.hasError();
}

QByteArray JYXMLParser::transCodingXMLData(const QByteArray& data)
{
    // Without "?>" indexOf gives -1, so the head is one character, too short to start with
    // "<?xml", and the undeclared path is taken.
    const QString head = QString::fromLatin1(data.left(data.indexOf("?>") + 2));
    const std::optional<TextRange> name = declaredEncoding(head);
    if (!name)
        return undeclared(data);
    return isChineseCodePage(QStringView(head).mid(name->start, name->length)) ? redeclared(data) : data;
}
