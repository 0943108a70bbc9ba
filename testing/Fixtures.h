#pragma once

#include "TemporaryDocuments.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class CustomInfo;

// Sample files in testing/fixtures/, shared by the tests:
// - dingzhi-broker.plist: a broker customisation (QSNAME "LMZQ", QSID "7012", VERSION "2.3.1",
//   two loopback servers in HQSERVER, a silent-login USER and PASSWORD, menu retitling and
//   the three notice addresses and a few flags that differ from their defaults);
// - dingzhi-maker.plist: a customisation file that is not a broker build (QSCUSTOMIZED false,
//   QSID "7000", VERSION "1.0.0");
// - Credits-broker.html: a broker's service agreement text;
// - DingPanAssistantLists.plist: eight ranking lists "List 0" to "List 7", each asking 5, 55,
//   10, 6 and its ranking field: 199112 D, 199112 A, 48 D, 48 A, 1968584 D, 1771976 D,
//   1247689 D, 19 D;
// - risk-appraisal-page.fxcp: a small GB18030 risk-assessment page encoded with Base64_FXCP's own
//   alphabet, in lines of 64 characters ended by CR LF.
QString fixturePath(const QString& name);

// A customisation written into the folder as "dingzhi.plist": a broker build or not, named
// "TESTQS" unless the flags name another "QSNAME", with the given flags (e.g. "HIDETVK" true, false, or left out). Make it under a
// TemporaryDocuments: loading leaves a saved copy in the documents folder, which a later
// customisation of the same name and version would read instead.
std::unique_ptr<CustomInfo> writtenCustomisation(const QString& folder, bool broker, const QVariantMap& flags = {});

// The same in a documents folder of its own, which lives as long as this object; `info` is null
// when the file could not be written.
struct WrittenCustomisation
{
    explicit WrittenCustomisation(bool broker, const QVariantMap& flags = {});
    ~WrittenCustomisation();

    TemporaryDocuments documents;
    std::unique_ptr<CustomInfo> info;
};
