#pragma once

#include "GUI_Layer/AppKit/AppKitSubClass/QVListTableDataSource.h"

#include <optional>

class QuoteRecord;

// The colour and text tables of the Shanghai and Shenzhen lists, and the pieces other families
// build their own tables from. A value a row lacks, or of 4294967295, shows as "--" (amounts
// and market values above it are real); colours count 4294967295 or more as no value. Numbers
// are written with the C locale's printf formats.
class QVListCellRules
{
public:
    static QColor selfStockNameColor();

    // The row's number under the id; nothing when absent, not a number, not finite or the
    // no-value mark.
    static std::optional<double> number(const QuoteRecord& row, quint32 id);
    // "--" for nothing, else the printf format of the number (one double argument).
    static QString format(std::optional<double> value, const char* printfFormat);
    // Two decimals with "+" before a positive value ("+1.23", "-0.50", "0.00").
    static QString signedPercent(std::optional<double> value);
    // Two decimals, "0.00" for any value strictly between -0.005 and 0.005 (no "-0.00").
    static QString twoDecimalsZeroBand(std::optional<double> value);
    // Through the shared tools' units (万, 亿, 万亿).
    static QString withUnit(std::optional<double> value);
    // A text field (name, stock key); "--" when absent or empty.
    static QString text(const QuoteRecord& row, quint32 id);

    // Rise, fall or neutral by the sign; the no-value mark counts as 0. Single precision.
    static QColor signColor(std::optional<double> value);
    // Against a reference: above rise, below fall; equal, 0, no value or no reference neutral.
    static QColor judgedColor(std::optional<double> value, std::optional<double> reference);

    // The reference tables: the text and colour of a column (a data-type id, 1 the row
    // number) for a page row shown at table row `row`.
    static QString referenceText(const QuoteRecord& record, int column, qint64 row);
    static QColor referenceColor(const QuoteRecord& record, int column, bool isSelfStock);
};
