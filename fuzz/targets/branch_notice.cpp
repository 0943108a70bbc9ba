#include "FuzzTarget.h"

#include "Trade/BranchNoticeText.h"
#include "Trade/LastLoginTemplate.h"
#include "Trade/tools.h"

#include <QString>

// A broker's branch notice (header flag and HTML body) and its last-login fields: the input's
// first line is a last-login template, the rest both the notice and the reply's "extend_data".
QOVAN_FUZZ_TARGET(branch_notice)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const BranchNoticeText notice(text);
    const QString html = notice.html();
    if (notice.headerFlag() && notice.displayFlag() != *notice.headerFlag())
        __builtin_trap();
    if (html.size() < notice.body().size())
        __builtin_trap();
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    const QString format = lineEnd < 0 ? text : text.left(lineEnd);
    const QString extendData = lineEnd < 0 ? text : text.mid(lineEnd + 1);
    const std::optional<tools::KeyValues> fields =
        tools::splitString2(extendData, QStringLiteral("&"), QStringLiteral("="));
    LastLoginTemplate::fill(format, fields.value_or(tools::KeyValues()));
}
