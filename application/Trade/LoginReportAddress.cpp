/*
 * Builds the address of the login report. userInfo puts the account fields into one text in the
 * service's fixed order. address appends "/update/" to the base and adds four query items,
 * percent-encoding each value before it goes into the query.
 */
#include "Trade/LoginReportAddress.h"

#include <QUrlQuery>

namespace {

// Encoded here: QUrlQuery alone leaves "&", "=" and "+" of a value as they are.
QString encoded(const QString& text)
{
    // Every byte outside the unreserved characters is escaped, so a value's "=", ";" or "&" cannot
    // split the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString LoginReportAddress::userInfo(const Fields& fields)
{
    return QStringLiteral("userid=%1version=mac_%2qsid=%3dlzh=%4ip=%5mac=%6;callway=0loginmode=0zjzh=%7dumpState=0type=mac")
        .arg(fields.userid, fields.productAndVersion, fields.qsid, fields.loginAccount, fields.serverAddress,
             fields.macAddress, fields.fundAccount);
}

QUrl LoginReportAddress::address(const QString& base, const QString& date, const Fields& fields)
{
    QUrl url(base + QStringLiteral("/update/"));
    QUrlQuery query;
    // The items go into the query in this order, so they appear in the address in the same order.
    const std::pair<QString, QString> items[] = {
        {QStringLiteral("p"), QStringLiteral("upload_userinfo")},
        {QStringLiteral("v"), date},
        {QStringLiteral("qsid"), fields.qsid},
        {QStringLiteral("userinfo"), userInfo(fields)},
    };
    for (const auto& [key, value] : items)
        query.addQueryItem(key, encoded(value));
    url.setQuery(query);
    return url;
}
