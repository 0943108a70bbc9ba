#include "LoopbackDataService.h"

#include "Deep_Layer/MacDataServiceSocketTransport.h"
#include "Middle_Layer/QVPCAuthProcessor.h"

LoopbackDataService::LoopbackDataService(quint16 port)
    : m_service(std::make_unique<MacDataServiceSocketTransport>(&m_timers))
{
    m_service.registerAuthProcessor(std::make_unique<QVPCAuthProcessor>(&m_center));
    m_service.connect(QStringLiteral("127.0.0.1"), port, 5.0, &m_delegate, "login");
}
