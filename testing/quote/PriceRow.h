#pragma once

#include "Deep_Layer/QuoteRecord.h"

// A decoded quote row with only its stock key (field 5) and latest price (field 10).
QuoteRecord priceRow(const QString& stockKey, double latest = 1.0);
