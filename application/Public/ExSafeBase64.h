#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Base64 over a 64-character table of the deployment's own order (it must be the
// self-stock server's). Encoding works like standard Base64; decoding skips white
// space, takes "=" padding or none, and fails on any other character outside the table.
class ExSafeBase64
{
public:
    // table: 64 distinct ASCII characters, none of them "=" (Endpoints::selfStockCodecTable()).
    explicit ExSafeBase64(const QString& table);

    QString stringByEXSafeEncodeingData(const QByteArray& data, bool padded) const;
    std::optional<QByteArray> exSafeDecodeString(const QString& text) const;

private:
    QByteArray m_table;
    signed char m_values[128];
};
