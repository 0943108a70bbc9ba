/*
 * Builds one pushed minute: the setters record optional fields, table() writes a one-record table
 * whose columns are the time plus only the fields that were set, and build() wraps it in a
 * PCDBFileDataModel whose head carries the intraday push packet type.
 */
#include "quote/MinutePushBuilder.h"

#include "quote/RecordTableBuilder.h"

#include "Deep_Layer/PCDBFileDataModel.h"
#include "Deep_Layer/QuoteDataTypeIds.h"
#include "Deep_Layer/ReplyPacketHead.h"

namespace {
constexpr quint32 kIntradayPush = 10101;
}

MinutePushBuilder::MinutePushBuilder(double secondsSince1970)
    : m_seconds(secondsSince1970)
{
}

MinutePushBuilder& MinutePushBuilder::price(double value)
{
    m_price = value;
    return *this;
}

MinutePushBuilder& MinutePushBuilder::volume(double value)
{
    m_volume = value;
    return *this;
}

MinutePushBuilder& MinutePushBuilder::amount(double value)
{
    m_amount = value;
    return *this;
}

MinutePushBuilder& MinutePushBuilder::lead(qint32 value)
{
    m_lead = value;
    return *this;
}

MinutePushBuilder& MinutePushBuilder::stockKey(const QByteArray& key)
{
    m_stockKey = key;
    return *this;
}

QByteArray MinutePushBuilder::table() const
{
    namespace Id = QuoteDataTypeIds;
    using Table = RecordTableBuilder;
    Table table;
    QList<QByteArray> cells;
    // Time is always the first column, a double of seconds rather than a packed integer.
    table.field(Id::Time, Table::Double, 8);
    cells.append(Table::real(m_seconds));
    // Column and cell are added together so each set value lands under its own field; an unset one
    // leaves no column at all.
    for (const auto& [id, value] : {std::pair{Id::LatestPrice, m_price}, {Id::Volume, m_volume}, {Id::Amount, m_amount}}) {
        if (value) {
            table.field(id, Table::Double, 8);
            cells.append(Table::real(*value));
        }
    }
    if (m_lead) {
        table.field(Id::IndexLeadLine, Table::Integer, 4);
        cells.append(Table::integer(*m_lead));
    }
    table.record(cells);
    if (m_stockKey)
        table.extension(Id::StockKey, Table::Text, *m_stockKey);
    return table.build();
}

PCDBFileDataModel MinutePushBuilder::build() const
{
    PCDBFileDataModel model(table());
    ReplyPacketHead head;
    // Only the packet type is set on the head here; no instance id is given.
    head.setPacketType(kIntradayPush);
    model.setHead(head);
    return model;
}
