#pragma once

#include "Deep_Layer/QuoteRecord.h"

#include <QList>
#include <QVariant>

#include <utility>

using RecordFields = QList<std::pair<std::uint32_t, QVariant>>;

// A decoded quote row: the stock key as field 5 (none when empty), then each field as a number,
// or as a text when given one.
QuoteRecord keyedRecord(const QString& stockKey, const RecordFields& fields = {});

// Five bid and five ask levels: bid prices falling by `step` from `bid`, ask prices rising by
// it from `ask`, each side with one volume.
RecordFields fiveLevels(double bid, double ask, double step, double bidVolume, double askVolume);
