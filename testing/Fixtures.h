#pragma once

#include <QString>

// Sample files in testing/fixtures/, shared by the tests:
// - dingzhi-broker.plist: a broker customisation (QSNAME "LMZQ", QSID "7012", VERSION "2.3.1",
//   two loopback servers in HQSERVER, a silent-login USER and PASSWORD, menu retitling and
//   the three notice addresses and a few flags that differ from their defaults);
// - dingzhi-maker.plist: a customisation file that is not a broker build (QSCUSTOMIZED false,
//   QSID "7000", VERSION "1.0.0");
// - Credits-broker.html: a broker's service agreement text.
QString fixturePath(const QString& name);
