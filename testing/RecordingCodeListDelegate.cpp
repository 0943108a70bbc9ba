#include "RecordingCodeListDelegate.h"

void RecordingCodeListDelegate::receiveCodeList(const QList<QVariantMap>& codes)
{
    codeLists.append(codes);
    ran();
}

void RecordingCodeListDelegate::receiveAllCodeList(const QList<QVariantMap>& codes)
{
    allCodeLists.append(codes);
    ran();
}

void RecordingCodeListDelegate::ran()
{
    // A copy: the hook may destroy the module or this delegate.
    if (auto hook = onReceive)
        hook();
}
