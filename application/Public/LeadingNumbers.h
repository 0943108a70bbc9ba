#pragma once

#include <QtGlobal>

class QString;

// The integer a text starts with, the way the customisation's values have always been read:
// blanks, an optional sign, then digits up to the first other character. 0 when no digit
// follows; a number past the 64-bit range stops at its limit.
qint64 leadingInteger(const QString& text);
// The number a text starts with, as replies and customisation give them ("12.5", " 3",
// "0.003元", "1e3"); 0 for a text without a leading number or one out of range.
double leadingNumber(const QString& text);
// Whether a text reads as yes: after blanks, an optional sign and zeros, Y, T (either case) or a
// digit 1-9.
bool textReadsTrue(const QString& text);
