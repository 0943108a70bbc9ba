#include "FuzzTarget.h"

#include "Deep_Layer/RecordTableParser.h"

#include <QByteArray>

QOVAN_FUZZ_TARGET(record_table)
{
    RecordTableParser parser(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Values are made when first read: read every one.
    for (const QuoteRecord& record : parser.records())
        for (const QuoteRecord::Entry& entry : record)
            (void)entry.second.description();
}
