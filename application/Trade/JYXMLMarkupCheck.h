#pragma once

#include <QByteArrayView>

// One pass over the markup of a web-service reply, made before Qt's reader sees it, that refuses
// what no reply needs and what would cost far more than its bytes:
// - a document type declaration: its entities could make a small reply expand into a huge one;
// - an element of more than MaxAttributesPerElement attributes: Qt's reader checks each attribute
//   against all the earlier ones of its element, so an element costs its attribute count squared;
// - more than MaxAttributesPerReply attributes in all: each becomes a dictionary entry of the
//   parser, some 150 bytes for the few of its markup;
// - elements open more than MaxElementDepth deep: the reader keeps a frame for each open one.
// Every "=" outside the quoted values of a tag counts as an attribute, so none is missed.
// Comments, character data sections and processing instructions are skipped whole; markup that
// is cut off is left to the reader to refuse.
class JYXMLMarkupCheck
{
public:
    // Far above the few dozen a reply's element carries.
    static constexpr int MaxAttributesPerElement = 256;
    // Some 5,000 items of a dozen attributes; a reply lists a broker's branches or servers.
    static constexpr int MaxAttributesPerReply = 65536;
    // As the foundation's XML reader; replies nest a few levels.
    static constexpr int MaxElementDepth = 256;

    static bool refuses(QByteArrayView xml);

private:
    explicit JYXMLMarkupCheck(QByteArrayView xml);

    bool refused();
    // Where the next markup to look at starts after a comment, character data section or
    // processing instruction at at; at itself when none starts there, -1 when it is cut off.
    qsizetype afterSkipped(qsizetype at) const;
    // Reads the tag at at; false when it is refused. end receives the position of its '>', or -1
    // when it is cut off.
    bool tagAccepted(qsizetype at, qsizetype& end);
    bool nests(bool closing, bool empty);

    QByteArrayView m_xml;
    int m_attributes = 0;
    int m_depth = 0;
};
