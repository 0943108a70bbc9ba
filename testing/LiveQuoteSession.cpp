#include "LiveQuoteSession.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Middle_Layer/QVPCAuthProcessor.h"

namespace {
constexpr int HourMs = 60 * 60 * 1000;
}

LiveQuoteSession::LiveQuoteSession()
    : listening(server.listen()), service(std::make_unique<MacDataServiceSocketTransport>(&timers))
{
    server.setQuotePushPeriod(HourMs);
    service.registerAuthProcessor(std::make_unique<QVPCAuthProcessor>(&center));
    service.connect(QStringLiteral("127.0.0.1"), server.port(), 5.0, &connection, "login");
}
