#pragma once

#include <QString>

// What the broker list may write into the trade library's server list from outside (the broker
// service, the add-broker page). A broker is stored as an INI key with the value
// "item_item_item_item_item_item,connect mode,name", its servers as keys of a section named after
// it with "host:port" values; a text that would split that value again or end a line, key or
// section early, or leave a folder, is refused; so is a name the INI reader would read back as
// another: it knows no quoting, takes a line with ";" or "#" before its "=" for a comment and
// trims the blanks around a key.
//
// - A broker name (also in the value) is not empty, holds none of "," "/" "\" ".." "[" "]" "=" ";" "#", NUL,
//   CR, LF, nor a character whose GB18030 bytes hold "]" (its section's header would end
//   there), has no blank at either end, and is none of the sections server.ini keeps for itself
//   ("server_list", "cur_server_name", "server_balance", in any case).
// - A broker value is three ","-fields whose first splits into exactly six "_"-items and whose
//   last is empty or a broker name; none of it holds NUL, CR or LF.
// - A server name is not empty, holds none of "/" "\" ".." "[" "]" "=" ";" "#", NUL, CR, LF,
//   and has no blank at either end.
// - A server address is "host:port": host letters, digits, ".", "-" or "_"; port 1-65535.
//
// Contract: pure; any thread.
class BrokerEntryCheck
{
public:
    // Why the broker may not be written: "" when it may. An empty value removes the broker, so
    // only its name is checked.
    static QString brokerRefusal(const QString& name, const QString& value);
    // Why the server may not be written to the broker: "" when it may. An empty address removes
    // the server, so only the names are checked.
    static QString serverRefusal(const QString& serverName, const QString& address, const QString& brokerName);
};
