#include "FuzzTarget.h"

#include "Deep_Layer/RecordTableParser.h"

#include <QByteArrayView>

QOVAN_FUZZ_TARGET(record_table)
{
    RecordTableParser parser(QByteArrayView(data, qsizetype(size)));
    (void)parser.records();
}
