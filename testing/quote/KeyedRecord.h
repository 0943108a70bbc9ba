#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>
#include <QVariant>

#include <utility>

using RecordFields = QList<std::pair<std::uint32_t, QVariant>>;

// A decoded quote row: the stock key as field 5 (none when empty), then each field as a number,
// or as a text when given one.
QuoteRecord keyedRecord(const QString& stockKey, const RecordFields& fields = {});
