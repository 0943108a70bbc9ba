/*
 * Splits a notice at its first line feed into header and body, and reads the flag only from a
 * header that holds "#".
 */
#include "Trade/BranchNoticeText.h"

BranchNoticeText::BranchNoticeText(const QString& notice)
    : m_body(notice)
{
    // A line feed at the very start leaves no header.
    const qsizetype lineEnd = notice.indexOf(QLatin1Char('\n'));
    if (lineEnd <= 0)
        return;
    QString header = notice.left(lineEnd);
    // The "\r" of a "\r\n" line end is dropped before the first character is read. For example,
    // "1#\r\nText" gives flag 1 and body "Text".
    if (header.endsWith(QLatin1Char('\r')))
        header.chop(1);
    m_body = notice.mid(lineEnd + 1);
    if (!header.contains(QLatin1Char('#')))
        return;
    const QChar first = header.front();
    m_headerFlag = (first >= QLatin1Char('0') && first <= QLatin1Char('9')) ? first.unicode() - '0' : 0;
}

QString BranchNoticeText::toHtml(const QString& body)
{
    QString html = body;
    html.replace(QStringLiteral("\r\n"), QStringLiteral("</br>"));
    html.replace(QLatin1Char('\t'), QStringLiteral("    "));
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    return html;
}
