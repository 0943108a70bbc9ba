#pragma once

#include <QtGlobal>

// A request's place in the session's sending order, as far as it is known without holding a
// lock across the library's send: the number taken when its send began, and the one taken once
// the library had it (its send returned, or its reply came first). The library puts the requests
// it takes on the wire in the order it took them, so a request the library had before another's
// send began went first; of two sends that overlap, neither is known to precede the other.
struct SendOrder
{
    quint64 began = 0;
    quint64 handedOver = 0;  // 0 while the library has not answered the send

    bool precedes(const SendOrder& later) const { return handedOver != 0 && handedOver < later.began; }
};
