#pragma once

#include <QtGlobal>

// A request's place in the session's sending order, as far as it is known without holding a
// lock across the library's send: the number taken when its send began, the one taken once the
// library had it (its send returned, or its reply came first), and the one taken when its answer
// came. The library puts the requests it takes on the wire in the order it took them, but for an
// optional one, which passes those queued, and puts none of the others out while one is awaited:
// so a request the library had before another's send began was answered by the broker before it
// read that one unless that one was optional (the trade library's packing tests pin the queue this
// rests on; without it only answeredBefore would prove it), and one answered before another's
// send began was taken by the broker first in any case. Of two sends that overlap, neither is
// known to precede the other.
struct SendOrder
{
    quint64 began = 0;
    quint64 handedOver = 0;  // 0 while the library has not answered the send
    quint64 answered = 0;    // 0 while no answer came

    bool precedes(const SendOrder& later) const { return handedOver != 0 && handedOver < later.began; }
    bool answeredBefore(const SendOrder& later) const { return answered != 0 && answered < later.began; }
};
