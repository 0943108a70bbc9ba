#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "Trade/JYXMLMarkupCheck.h"

class JYXMLParserDelegate;
class QXmlStreamAttributes;

// Reads an XML reply of the trade side's web services into a dictionary: for every element that
// carries at least one attribute, one dictionary of attribute name to value text is appended, in
// document order, to the list under the element's name, whatever its depth. Elements without
// attributes, character data and the nesting are left out.
//
// Replies in a Chinese code page are turned into UTF-8 first (transCodingXMLData). Markup that
// no reply needs, or that would cost far more than its bytes, is refused before Qt's reader
// sees it (JYXMLMarkupCheck): a document type declaration, an element of too many attributes,
// too many attributes in all, elements nested too deep.
//
// Contract: one parser a reply, any one thread. xmlParserWithData reports to the delegate exactly
// once, before it returns.
class JYXMLParser
{
public:
    static const QString NoDataMessage;
    static const QString ParseErrorMessage;
    static constexpr int MaxAttributesPerElement = JYXMLMarkupCheck::MaxAttributesPerElement;

    explicit JYXMLParser(JYXMLParserDelegate* delegate);

    // An empty reply is no data.
    void xmlParserWithData(const QByteArray& data);
    const QVariantMap& xmlDic() const { return m_xmlDic; }

    // The bytes to parse. A reply declared in GB2312, GBK or GB18030 (any case) that decodes as
    // GB18030 comes back as UTF-8 with "UTF-8" in its declaration; one that declares no encoding
    // and is not valid UTF-8 comes back as UTF-8 when it decodes as GB18030. Anything else comes
    // back unchanged.
    static QByteArray transCodingXMLData(const QByteArray& data);

private:
    bool parse(const QByteArray& data);
    QVariantMap dictionaryOf(const QXmlStreamAttributes& attributes);
    static const QString& shared(QString& last, QStringView text);

    JYXMLParserDelegate* m_delegate;
    QVariantMap m_xmlDic;
    QList<QString> m_lastNames;
    QList<QString> m_lastValues;
};
