#pragma once

#include <QString>
#include <QUrl>

// The address of the login report an account sends once to the resource service:
// "<base>/update/?p=upload_userinfo&v=<yyyyMMdd>&qsid=<broker id>&userinfo=<fields>", each value
// percent-encoded, so that the "=", ";" and account texts of the fields arrive as they are.
// It carries no password. Pure text work: any thread.
class LoginReportAddress
{
public:
    // A missing value is the empty text.
    struct Fields
    {
        QString userid;
        QString productAndVersion;
        QString qsid;
        QString loginAccount;
        QString serverAddress;
        QString macAddress;
        QString fundAccount;
    };

    // The fields in the service's order, with no separator between them.
    static QString userInfo(const Fields& fields);
    static QUrl address(const QString& base, const QString& date, const Fields& fields);
};
