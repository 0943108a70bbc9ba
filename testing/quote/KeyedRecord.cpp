/*
 * Builds quote records for tests: keyedRecord() writes the stock key as field 5 when given, then
 * each field as text when its QVariant holds a QString and as a double otherwise; fiveLevels()
 * lists five bid and ask levels.
 */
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

RecordFields fiveLevels(double bid, double ask, double step, double bidVolume, double askVolume)
{
    const std::uint32_t bidPrices[] = {24, 26, 28, 150, 154};
    const std::uint32_t askPrices[] = {30, 32, 34, 152, 156};
    RecordFields fields;
    for (int level = 0; level < 5; ++level) {
        fields.append({bidPrices[level], bid - step * level});
        // Each level's volume sits at its price's id plus one.
        fields.append({bidPrices[level] + 1, bidVolume});
        fields.append({askPrices[level], ask + step * level});
        fields.append({askPrices[level] + 1, askVolume});
    }
    return fields;
}
