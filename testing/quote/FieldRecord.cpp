/*
 * Test helpers for quote records: fieldRecord() turns (id, value) pairs into a QuoteRecord with an
 * optional stock key, withFields() edits such a list, and fiveLevels() lays out five bid and ask
 * levels under their field ids.
 */
#include "quote/FieldRecord.h"

#include "Deep_Layer/QuoteDataTypeIds.h"

#include <algorithm>

QuoteRecord fieldRecord(const QString& stockKey, const QuoteFields& fields)
{
    QuoteRecord record;
    if (!stockKey.isEmpty())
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
        // Every earlier entry with the change's id goes first, so duplicates collapse and the
        // change alone is left for that id.
        fields.erase(std::remove_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == change.first; }),
                     fields.end());
        if (change.second.isValid())
            fields.append(change);
    }
    return fields;
}

QuoteFields fiveLevels(double bid, double ask, double step, double bidVolume, double askVolume)
{
    // Each price id is followed by its volume at id + 1.
    const std::uint32_t bidPrices[] = {24, 26, 28, 150, 154};
    const std::uint32_t askPrices[] = {30, 32, 34, 152, 156};
    QuoteFields fields;
    for (int level = 0; level < 5; ++level) {
        fields.append({bidPrices[level], bid - step * level});
        fields.append({bidPrices[level] + 1, bidVolume});
        fields.append({askPrices[level], ask + step * level});
        fields.append({askPrices[level] + 1, askVolume});
    }
    return fields;
}
