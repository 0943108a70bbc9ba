#pragma once

#include "Deep_Layer/MobileDbFileFlag.h"

#include <QByteArray>
#include <QByteArrayView>

// Unpacks a packed mobile DB file (tag "cv3." or "tb3."): the head, a u32 packed length and an
// Unzip3LC stream of the records stored by byte plane. The sizes are checked against the bytes
// before anything is allocated for them.
class CUnzip
{
public:
    // True with out holding the head, the records in record order and 4 zero bytes; false when
    // the file is not packed or does not unpack to exactly records x record length bytes.
    bool UnZip(QByteArrayView file, QByteArray* out);

private:
    // The head copy made for the version test; kept until the object goes.
    MobileDbFileFlag m_head;
};
