#pragma once

#include <QByteArray>
#include <QString>

// The risk-assessment page of testing/fixtures/risk-appraisal-page.fxcp, decoded: GB18030 bytes
// that end in "</html>".
QByteArray riskAppraisalPage();
// Codec text as a broker's "ajax_html" reply carries it in "data": on one line, with "+", "/"
// and "=" escaped as "%2B", "%2F" and "%3D". Without an argument: the fixture's own text.
QString riskPageData(const QByteArray& encoded);
QString riskPageData();
