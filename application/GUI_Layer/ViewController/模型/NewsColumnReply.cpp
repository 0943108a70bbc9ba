/*
 * Decodes a news column's reply from GB18030 and pulls its fields out with case-insensitive
 * regular expressions. The text id and stock code are read once each. The time, title and id of
 * each news text are gathered as three separate lists, and parse zips them into rows only when all
 * three have the same nonzero length.
 */
#include "NewsColumnReply.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
QRegularExpression pattern(const char* text)
{
    return QRegularExpression(QLatin1StringView(text), QRegularExpression::CaseInsensitiveOption);
}

QString firstMatch(const QRegularExpression& expression, const QString& text)
{
    return expression.match(text).captured();
}

qint64 infoIdOf(const QString& text)
{
    static const QRegularExpression infoId = pattern("infoid=\"[0-9]+\"");
    // A match such as infoid="123" splits on the quotes into three pieces ("infoid=", "123", ""),
    // so the middle piece is the number; without a match there is one empty piece and the default
    // id is used.
    const QStringList pieces = firstMatch(infoId, text).split(u'"');
    return pieces.size() == 3 ? pieces[1].toLongLong() : NewsColumnReply::DefaultInfoId;
}

// For every match of the element, the first match of the inner pattern inside it.
QStringList innerMatches(const QRegularExpression& element, const QRegularExpression& inner, const QString& text)
{
    QStringList found;
    for (const QRegularExpressionMatch& match : element.globalMatch(text))
        found.append(firstMatch(inner, match.captured()));
    return found;
}

// Titles come wrapped as "<title><![CDATA[...]]></title>"; a shorter match ends the search.
QStringList titles(const QString& text)
{
    static const QRegularExpression element = pattern("<title>.*</title>");
    // Opening is the length of "<title><![CDATA[" (7 + 9 = 16) and Closing that of "]]></title>"
    // (3 + 8 = 11); "<title><![CDATA[Hi]]></title>" is 29 long and mid(16, 2) gives "Hi".
    constexpr qsizetype Opening = 16;
    constexpr qsizetype Closing = 11;
    QStringList found;
    for (const QRegularExpressionMatch& match : element.globalMatch(text)) {
        const QString whole = match.captured();
        // A match under 27 characters cannot hold both wrappers; stopping here leaves fewer titles
        // than times, so parse returns no items.
        if (whole.size() < Opening + Closing)
            break;
        found.append(whole.mid(Opening, whole.size() - Opening - Closing));
    }
    return found;
}

QString stockCodeOf(const QString& text)
{
    static const QRegularExpression element = pattern("<stock>([0-9a-z*]*)</stock>");
    constexpr qsizetype CodeLength = 6;
    // captured(1) is empty without a match; a longer code keeps its first six characters.
    return element.match(text).captured(1).left(CodeLength);
}
}

NewsColumnReply NewsColumnReply::parse(const QByteArray& body)
{
    NewsColumnReply reply;
    QString text = QStringDecoder("GB18030").decode(body);
    text.remove(QChar(1));
    if (text.isEmpty())
        return reply;
    reply.infoId = infoIdOf(text);
    reply.stockCode = stockCodeOf(text);
    static const QRegularExpression timeElement = pattern("<time>[0-9]+</time>");
    static const QRegularExpression digits = pattern("[0-9]+");
    static const QRegularExpression idElement = pattern("<id>[0-9]+</id>");
    // Leading letters are taken only when digits follow, so in "<id>123</id>" the tag's own "id"
    // is skipped and "123" is found.
    static const QRegularExpression id = pattern("[a-z]*[0-9]+");
    const QStringList timeList = innerMatches(timeElement, digits, text);
    const QStringList titleList = titles(text);
    const QStringList idList = innerMatches(idElement, id, text);
    if (timeList.isEmpty() || timeList.size() != titleList.size() || timeList.size() != idList.size())
        return reply;
    for (qsizetype i = 0; i < timeList.size(); ++i)
        reply.items.append({reply.infoId, timeList[i], titleList[i], idList[i], reply.stockCode, {}, false});
    return reply;
}
