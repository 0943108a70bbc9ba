#include "Trade/JYXMLParser.h"

#include "Platform/Gb18030Codec.h"
#include "Platform/ThreadTextDecoder.h"
#include "Trade/JYXMLParserDelegate.h"

#include <QRegularExpression>
#include <QVariantList>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>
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

// Whether the markup holds a document type declaration or a start tag of too many attributes:
// every "=" outside the quoted values of a tag counts, so none is missed. Comments, character
// data sections and processing instructions are skipped whole. One pass over the bytes.
bool isRefusedMarkup(QByteArrayView xml)
{
    const struct
    {
        QByteArrayView open;
        QByteArrayView close;
    } skipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    qsizetype at = xml.indexOf('<');
    while (at >= 0) {
        const QByteArrayView rest = xml.sliced(at);
        const auto* skip = std::find_if(std::begin(skipped), std::end(skipped),
                                        [rest](const auto& kind) { return rest.startsWith(kind.open); });
        if (skip != std::end(skipped)) {
            const qsizetype end = xml.indexOf(skip->close, at + skip->open.size());
            if (end < 0)
                return false;
            at = xml.indexOf('<', end + skip->close.size());
            continue;
        }
        if (rest.startsWith("<!"))
            return true;
        int attributes = 0;
        char quote = 0;
        qsizetype i = at + 1;
        for (; i < xml.size(); ++i) {
            const char c = xml[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=' && ++attributes > JYXMLParser::MaxAttributesPerElement) {
                return true;
            } else if (c == '>') {
                break;
            }
        }
        at = xml.indexOf('<', i);
    }
    return false;
}

QVariantMap attributesOf(const QXmlStreamReader& reader)
{
    QVariantMap attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        attributes.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return attributes;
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

bool JYXMLParser::parse(const QByteArray& data)
{
    m_xmlDic.clear();
    if (isRefusedMarkup(data))
        return false;
    QXmlStreamReader reader(data);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            reader.raiseError(QStringLiteral("document type declarations are refused"));
        if (token != QXmlStreamReader::StartElement || reader.attributes().isEmpty())
            continue;
        const QString name = reader.qualifiedName().toString();
        QVariantList occurrences = m_xmlDic.take(name).toList();
        occurrences.append(attributesOf(reader));
        m_xmlDic.insert(name, occurrences);
    }
    return !reader.hasError();
}

QByteArray JYXMLParser::transCodingXMLData(const QByteArray& data)
{
    const QString head = QString::fromLatin1(data.left(data.indexOf("?>") + 2));
    const std::optional<TextRange> name = declaredEncoding(head);
    if (!name)
        return undeclared(data);
    return isChineseCodePage(QStringView(head).mid(name->start, name->length)) ? redeclared(data) : data;
}
