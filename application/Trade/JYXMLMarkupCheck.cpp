/*
 * Scans the reply once from one '<' to the next: refused() first lets afterSkipped step over
 * comments, character data sections and processing instructions, then hands each remaining tag to
 * tagAccepted, which counts '=' outside quotes and passes the depth change to nests. The attribute
 * total and the depth carry over from tag to tag. Any construct or tag that is cut off ends the
 * scan as accepted.
 */
#include "Trade/JYXMLMarkupCheck.h"

#include <algorithm>
#include <iterator>

namespace {

const struct
{
    QByteArrayView open;
    QByteArrayView close;
} Skipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

} // namespace

bool JYXMLMarkupCheck::refuses(QByteArrayView xml)
{
    return JYXMLMarkupCheck(xml).refused();
}

JYXMLMarkupCheck::JYXMLMarkupCheck(QByteArrayView xml)
    : m_xml(xml)
{
}

bool JYXMLMarkupCheck::refused()
{
    qsizetype at = m_xml.indexOf('<');
    while (at >= 0) {
        // next equal to at means a tag starts here; a larger next is the position just past a
        // skipped construct.
        const qsizetype next = afterSkipped(at);
        if (next < 0)
            return false;
        if (next != at) {
            at = m_xml.indexOf('<', next);
            continue;
        }
        qsizetype end = -1;
        if (!tagAccepted(at, end))
            return true;
        if (end < 0)
            return false;
        at = m_xml.indexOf('<', end);
    }
    return false;
}

qsizetype JYXMLMarkupCheck::afterSkipped(qsizetype at) const
{
    const QByteArrayView rest = m_xml.sliced(at);
    const auto* skip = std::find_if(std::begin(Skipped), std::end(Skipped),
                                    [rest](const auto& kind) { return rest.startsWith(kind.open); });
    if (skip == std::end(Skipped))
        return at;
    const qsizetype close = m_xml.indexOf(skip->close, at + skip->open.size());
    return close < 0 ? -1 : close + skip->close.size();
}

bool JYXMLMarkupCheck::tagAccepted(qsizetype at, qsizetype& end)
{
    // With comments and character data already skipped, any other "<!" construct, such as a
    // document type declaration, is refused.
    if (m_xml.sliced(at).startsWith("<!"))
        return false;
    int attributes = 0;
    char quote = 0;
    for (qsizetype i = at + 1; i < m_xml.size(); ++i) {
        const char c = m_xml[i];
        // Inside a quoted value, '=' and '>' are text, so they neither count as attributes nor end
        // the tag.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            if (++attributes > MaxAttributesPerElement || ++m_attributes > MaxAttributesPerReply)
                return false;
        } else if (c == '>') {
            end = i;
            // For "<a/>" the character before '>' is '/', so the depth stays; for "</a>" the
            // character after '<' is '/', so one level closes.
            return nests(m_xml[at + 1] == '/', m_xml[i - 1] == '/');
        }
    }
    end = -1;
    return true;
}

// An end tag closes one element, an empty-element tag none; any other opens one.
bool JYXMLMarkupCheck::nests(bool closing, bool empty)
{
    // A stray end tag cannot push the depth below zero.
    if (closing)
        m_depth = std::max(0, m_depth - 1);
    else if (!empty)
        ++m_depth;
    return m_depth <= MaxElementDepth;
}
