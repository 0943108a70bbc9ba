#include "DiscardingReplySink.h"
#include "FuzzTarget.h"

#include "Deep_Layer/QVMacSocketProcessor.h"

#include <QByteArray>

// One reply payload after the login reply: its head, its body's decompression (zlib, Snappy,
// the record stream) and the model of its kind.
QOVAN_FUZZ_TARGET(reply_body)
{
    DiscardingReplySink sink;
    QVMacSocketProcessor processor(&sink);
    processor.doProcess(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), false);
}
