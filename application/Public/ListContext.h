#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The list context that openers of the single-stock page post with
// DeliverQuotationTableDataNotification: which list its small list shows, how that
// list is sorted, where the shown page begins and which stock is chosen.
//
// dictionary() carries only the keys its receiver reads for the request type:
// 1 and 5 (a server block) with "blockid", 2 (a sector's constituents) with
// "linkcode" and, when given, "BlockName", 4 (self stocks, recently viewed,
// constituent tables) with neither; any other type carries "requesttype" alone.
// "requesttype" is an unsigned number, the other numbers are signed; "SelectedCode"
// is present only when a stock is chosen.
struct ListContext
{
    enum RequestType : quint32 {
        BlockList = 1,
        SectorConstituents = 2,
        CodeList = 4,
        FundList = 5,
    };

    quint32 requestType = CodeList;
    qint32 tableId = 0;
    qint32 blockId = 0;
    QString linkCode;
    std::optional<QString> blockName;
    qint32 sortId = 0;
    QString sortOrder = QStringLiteral("D");
    qint32 sortBegin = 0;
    qint32 sortCount = 0;
    qint32 index = 0;
    // Market code followed by stock code; empty when no stock is chosen.
    QString selectedCode;

    // Chooses a stock; an empty market or code chooses none.
    void selectStock(const QString& market, const QString& code);

    QVariantMap dictionary() const;
};
