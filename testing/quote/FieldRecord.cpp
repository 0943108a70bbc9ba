#include "quote/FieldRecord.h"

#include "Deep_Layer/QuoteDataTypeIds.h"

#include <algorithm>

QuoteRecord fieldRecord(const QString& stockKey, const QuoteFields& fields)
{
    QuoteRecord record;
    record.set(QuoteDataTypeIds::StockKey, stockKey);
    for (const auto& [id, value] : fields) {
        if (value.typeId() == QMetaType::QString)
            record.set(id, value.toString());
        else
            record.set(id, value.toDouble());
    }
    return record;
}

QuoteFields withFields(QuoteFields fields, const QuoteFields& changes)
{
    for (const auto& change : changes) {
        fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == change.first; }),
                     fields.end());
        if (change.second.isValid())
            fields.append(change);
    }
    return fields;
}
