#pragma once

#include <QMap>
#include <QString>

// The last-login text template of the string configuration, filled from the fields of a login
// reply: "&return&" is a line feed, "&tab&" a tab, "$$" nothing, and "$name$" the field's value
// (empty when missing, empty, "NULL" or "NUL") wherever it stands. Values are not scanned for
// fields; a "$" without a partner is dropped with every "$" after it. Pure text work: any thread.
class LastLoginTemplate
{
public:
    using Fields = QMap<QString, QString>;

    static QString fill(const QString& format, const Fields& fields);
};
