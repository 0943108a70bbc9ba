#pragma once

#include "Deep_Layer/QVPCBaseDataModel.h"
#include "Deep_Layer/QuoteRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A record table reply. Layout (little-endian): 6-byte tag, u32 record count, u32 data offset,
// u16 record length, u16 field count, u32 extension length, 8-byte field descriptors
// (u32 id, u8 type, u8 encoding, u16 width), the records from the data offset, then the
// extension items (u32 id, u8 type, u8 encoding, u16 length, value).
// Parsing stops at the first part that does not fit the buffer; what was read before stays.
// A table whose counts could not be honoured without a huge allocation is refused (see
// RecordTableParser) and carries nothing.
class PCDBFileDataModel : public QVPCBaseDataModel
{
public:
    PCDBFileDataModel() = default;
    explicit PCDBFileDataModel(const QByteArray& buffer);

    bool refused() const { return m_refused; }
    int recordSum() const { return m_recordSum; }
    int fieldSum() const { return m_fieldSum; }
    const QList<QuoteRecord>& arrBody() const { return m_arrBody; }
    const QuoteRecord& dicExt() const { return m_dicExt; }
    void setRecordSum(int value) { m_recordSum = value; }
    void setFieldSum(int value) { m_fieldSum = value; }
    void setArrBody(const QList<QuoteRecord>& value) { m_arrBody = value; }
    void setDicExt(const QuoteRecord& value) { m_dicExt = value; }

    // The values of one field across the records, in record order; records without it are left out.
    QList<QuoteValue> dataArrayFromBodyWithId(std::uint32_t id) const;
    QString description() const;

private:
    int m_recordSum = 0;
    int m_fieldSum = 0;
    bool m_refused = false;
    QList<QuoteRecord> m_arrBody;
    QuoteRecord m_dicExt;
};
