#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class JYXMLParserDelegate;

// Reads an XML reply of the trade side's web services into a dictionary: for every element that
// carries at least one attribute, one dictionary of attribute name to value text is appended, in
// document order, to the list under the element's name, whatever its depth. Elements without
// attributes, character data and the nesting are left out.
//
// Replies in a Chinese code page are turned into UTF-8 first (transCodingXMLData). A document
// with a document type declaration is refused: its entities could make a small reply expand
// into a huge one. So is one with an element of more than MaxAttributesPerElement attributes,
// before Qt's reader sees it: that reader checks each attribute against all the earlier ones of
// its element, so one element of many attributes would cost their count squared.
//
// Contract: one parser a reply, any one thread. xmlParserWithData reports to the delegate exactly
// once, before it returns.
class JYXMLParser
{
public:
    static const QString NoDataMessage;
    static const QString ParseErrorMessage;
    // Far above the few dozen a reply's element carries.
    static constexpr int MaxAttributesPerElement = 256;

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

    JYXMLParserDelegate* m_delegate;
    QVariantMap m_xmlDic;
};
