#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>
#include <QVariant>

#include <cstdint>
#include <utility>

// Record fields by id: a text value stays text, anything else is a number.
using QuoteFields = QList<std::pair<std::uint32_t, QVariant>>;

// A decoded quote row with the stock key (field 5, none when empty) and the fields.
QuoteRecord fieldRecord(const QString& stockKey, const QuoteFields& fields = {});
// The fields with each change applied: a valid value replaces or adds the field, an invalid
// one removes it.
QuoteFields withFields(QuoteFields fields, const QuoteFields& changes);
// Five bid and five ask levels: bid prices falling by `step` from `bid`, ask prices rising by
// it from `ask`, each side with one volume.
QuoteFields fiveLevels(double bid, double ask, double step, double bidVolume, double askVolume);
