#include "FuzzTarget.h"

#include "Platform/Gb18030Codec.h"
#include "Public/QVStaticTextManager.h"

#include <QByteArrayView>

// A market's static code table as the text reply brings it (GB18030).
QOVAN_FUZZ_TARGET(static_code_text)
{
    QVStaticTextManager::parseStaticTextToDic(Gb18030Codec::decode(QByteArrayView(data, qsizetype(size))));
}
