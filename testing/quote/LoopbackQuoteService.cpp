#include "quote/LoopbackQuoteService.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Middle_Layer/QVPCAuthProcessor.h"

LoopbackQuoteService::LoopbackQuoteService(quint16 port)
    : service(std::make_unique<MacDataServiceSocketTransport>(&timers))
{
    service.registerAuthProcessor(std::make_unique<QVPCAuthProcessor>(&center));
    service.connect(QStringLiteral("127.0.0.1"), port, 5.0, &delegate, "login");
}
