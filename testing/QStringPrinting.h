#pragma once

#include <QString>

#include <ostream>

QT_BEGIN_NAMESPACE
// Failures show a QString as its text rather than its bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
