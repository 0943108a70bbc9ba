/*
 * Reads the fixture's codec text, then either decodes it with Base64_FXCP or reshapes it into the
 * form a reply's data field carries.
 */
#include "RiskAppraisalPage.h"

#include "FileBytes.h"
#include "Fixtures.h"

#include "Trade/GUI_Layer/WindowController/RiskTest/Base64_FXCP.h"

namespace {

QByteArray fixtureText()
{
    return readBytes(fixturePath(QStringLiteral("risk-appraisal-page.fxcp")));
}

} // namespace

QByteArray riskAppraisalPage()
{
    return Base64_FXCP::decodeData(fixtureText());
}

QString riskPageData(const QByteArray& encoded)
{
    QString text = QString::fromLatin1(encoded);
    // Line breaks are dropped first; the order of the three replacements does not matter, because
    // no replacement adds "+", "/" or "=".
    text.remove(u'\r').remove(u'\n');
    return text.replace(u'+', QStringLiteral("%2B")).replace(u'/', QStringLiteral("%2F")).replace(u'=', QStringLiteral("%3D"));
}

QString riskPageData()
{
    return riskPageData(fixtureText());
}
