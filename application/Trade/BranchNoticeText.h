#pragma once

#include <QString>

#include <optional>

// A branch notice as a broker sends it. A notice of several lines starts with a header line that
// is not shown; a header holding "#" carries a display flag in its first character (a digit; any
// other character reads 0). The rest is the body, made HTML for the notice window. Pure text
// work: any thread.
class BranchNoticeText
{
public:
    explicit BranchNoticeText(const QString& notice);

    // The header's flag when its "#" makes it decide: 0 hides the notice, any other value shows it.
    std::optional<int> headerFlag() const { return m_headerFlag; }
    // The flag, 0 without one.
    int displayFlag() const { return m_headerFlag.value_or(0); }
    const QString& body() const { return m_body; }
    QString html() const { return toHtml(m_body); }

    // "\r\n" becomes "</br>", a tab four spaces and every space "&nbsp;"; a lone "\n" stays.
    static QString toHtml(const QString& body);

private:
    std::optional<int> m_headerFlag;
    QString m_body;
};
