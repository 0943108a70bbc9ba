/*
 * Fills a format string. The mark "&return&" becomes a newline, "%%" becomes '%', and each
 * specifier in turn takes the next argument. A specifier with no argument left is copied as it
 * stands. For example, "a%d%%&return&%s" with ["1"] gives "a1%", a newline, then "%s".
 */
#include "Trade/TradeTextFormat.h"

#include <array>

namespace {

const QString LineBreakMark = QStringLiteral("&return&");
// Longest first, so that "%lld" is not read as "%l" and the rest.
const std::array<QString, 6> Specifiers = {QStringLiteral("%lld"), QStringLiteral("%ld"), QStringLiteral("%lu"),
                                           QStringLiteral("%@"),   QStringLiteral("%s"),  QStringLiteral("%d")};

// The length of the specifier at the position, or 0.
qsizetype specifierAt(const QString& format, qsizetype at)
{
    for (const QString& specifier : Specifiers) {
        if (QStringView(format).sliced(at).startsWith(specifier))
            return specifier.size();
    }
    return 0;
}

} // namespace

QString TradeTextFormat::format(const QString& format, const QStringList& arguments)
{
    QString filled;
    filled.reserve(format.size());
    qsizetype next = 0;
    // "%%" is checked before the specifiers, so "%%d" yields a literal "%d" rather than an
    // argument.
    for (qsizetype at = 0; at < format.size();) {
        if (QStringView(format).sliced(at).startsWith(LineBreakMark)) {
            filled += u'\n';
            at += LineBreakMark.size();
        } else if (QStringView(format).sliced(at).startsWith(u"%%")) {
            filled += u'%';
            at += 2;
        } else if (const qsizetype length = specifierAt(format, at); length > 0 && next < arguments.size()) {
            filled += arguments[next++];
            at += length;
        } else {
            filled += format[at++];
        }
    }
    return filled;
}
