#include "FuzzTarget.h"

#include "Deep_Layer/QVSocketProcessor.h"

#include <QByteArrayView>

// A mobile reply's data part: the first byte is the reply kind (0 a DB file, packed or not,
// 1 text, 3 control, 4 enciphered data, 6 login, 9 XML, 14 list), the rest its data.
QOVAN_FUZZ_TARGET(mobile_reply)
{
    if (size < 1)
        return;
    QVSocketProcessor::doParseAndProcessData(QByteArrayView(data + 1, qsizetype(size - 1)), data[0] & 0x0F);
}
