#include "quote/KeyedRecord.h"

QuoteRecord keyedRecord(const QString& stockKey, const RecordFields& fields)
{
    QuoteRecord record;
    if (!stockKey.isEmpty())
        record.set(5, QuoteValue(stockKey));
    for (const auto& [id, value] : fields) {
        if (value.typeId() == QMetaType::QString)
            record.set(id, QuoteValue(value.toString()));
        else
            record.set(id, QuoteValue(value.toDouble()));
    }
    return record;
}
