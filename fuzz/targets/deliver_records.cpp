#include "FuzzTarget.h"

#include "clientinterface/CTLSvrDeliver.h"
#include "clientinterface/TLDeliverData.h"

#include <cstring>

namespace {

// A deliverer with three requests waiting and no session of its own.
class WaitingDeliver : public CTLSvrDeliver
{
public:
    WaitingDeliver()
    {
        for (int number = 1; number <= 3; ++number)
            SaveRequest(number, number, "request", 7, 0);
    }
    CTLSession* CreateSession() override { return nullptr; }
};

}

// A received block as a deliver record, and as the reply the light session's deliverer takes.
QOVAN_FUZZ_TARGET(deliver_records)
{
    const char* block = reinterpret_cast<const char*>(data);
    if (TLDeliverData* record = TLParseReceiveData(block, int(size))) {
        char copy[64];
        std::memcpy(copy, record->Data(), record->dwDataLength < sizeof copy ? record->dwDataLength : sizeof copy);
        TLFreeDeliverData(record);
    }
    WaitingDeliver deliver;
    deliver.OnReceiveData(nullptr, block, int(size));
}
