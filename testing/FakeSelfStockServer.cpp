/*
 * Plays the self-stock service at "/my_stock.php": each request's param is decoded with the table,
 * read as GB18030 query fields and recorded, then a put replaces the server list and anything else
 * gets the list back, encoded the same way. An optional storage file seeds the list and receives
 * each put.
 */
#include "FakeSelfStockServer.h"

#include "FakeHttpServer.h"

#include "Platform/Gb18030Codec.h"
#include "Public/ExSafeBase64.h"

#include <QFile>
#include <QSaveFile>
#include <QUrlQuery>

namespace {
// A stock key is a handful of letters and digits; the file holds a list of some hundreds.
constexpr qint64 MaximumStorageSize = 1024 * 1024;
}

FakeSelfStockServer::FakeSelfStockServer(FakeHttpServer& http, const QString& table)
    : m_table(table)
{
    http.route(QStringLiteral("/my_stock.php"), [this](const FakeHttpRequest& request) {
        const auto bytes = ExSafeBase64(m_table).exSafeDecodeString(request.queryValue(QStringLiteral("param")));
        // Undecodable requests are only counted, never recorded, and get 400.
        if (!bytes) {
            ++m_undecodable;
            return FakeHttpResponse{400, {}};
        }
        const QUrlQuery fields(Gb18030Codec::decode(*bytes));
        FakeSelfStockRequest decoded;
        decoded.kind = fields.queryItemValue(QStringLiteral("do"));
        decoded.account = fields.queryItemValue(QStringLiteral("account"));
        decoded.password = fields.queryItemValue(QStringLiteral("passwd"));
        decoded.rawList = fields.queryItemValue(QStringLiteral("selfstock"));
        // Empty pieces are skipped, so "A|B|" gives [A, B] and "|" gives an empty list.
        decoded.list = decoded.rawList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        m_requests.append(decoded);
        // The record and the hook come before the failure check, so requests answered with 500 are
        // still seen.
        if (m_onRequest)
            m_onRequest(decoded);
        if (m_failing.contains(decoded.kind))
            return FakeHttpResponse{500, {}};
        if (decoded.kind == QLatin1String("put")) {
            m_serverList = decoded.list;
            store();
            return FakeHttpResponse{200, "ok"};
        }
        // Any kind other than put, "get" or not, is answered with the list.
        return FakeHttpResponse{200, encodeReply(m_serverList)};
    });
}

void FakeSelfStockServer::setFailing(const QString& kind, bool failing)
{
    if (failing)
        m_failing.insert(kind);
    else
        m_failing.remove(kind);
}

QList<FakeSelfStockRequest> FakeSelfStockServer::requestsOf(const QString& kind) const
{
    QList<FakeSelfStockRequest> found;
    for (const FakeSelfStockRequest& request : m_requests) {
        if (request.kind == kind)
            found.append(request);
    }
    return found;
}

QByteArray FakeSelfStockServer::encodeReply(const QStringList& list) const
{
    QString text = QStringLiteral("SelfStock=");
    for (const QString& key : list)
        text += key + QLatin1Char('|');
    // For [A, B] the text is "SelfStock=A|B|&num=2"; an empty list gives "SelfStock=&num=0".
    text += QStringLiteral("&num=%1").arg(list.size());
    return ExSafeBase64(m_table).stringByEXSafeEncodeingData(Gb18030Codec::encode(text), true).toLatin1();
}

bool FakeSelfStockServer::setStorage(const QString& path)
{
    QFile file(path);
    if (file.exists()) {
        // On failure the list and the storage path stay as they were; a missing file keeps the
        // current list and is created by the first put.
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumStorageSize)
            return false;
        m_serverList = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    m_storage = path;
    return true;
}

// Whole or not at all: a list cut short by a crash would lose the user's stocks.
void FakeSelfStockServer::store() const
{
    if (m_storage.isEmpty())
        return;
    QSaveFile file(m_storage);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const QString& key : m_serverList)
        file.write(key.toUtf8() + '\n');
    file.commit();
}
