#include "Middle_Layer/QVServerInitProcessor.h"

#include "Deep_Layer/MacDataService.h"
#include "Deep_Layer/PCTXTDataModel.h"
#include "Deep_Layer/QuoteInstanceIds.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TimerFactory.h"

#include <QObject>

namespace {
constexpr double WriteTimeoutSeconds = 10.0;
}

QVServerInitProcessor::QVServerInitProcessor(MacDataService* service, TimerFactory* timers, NotificationCenter* center)
    : m_service(service ? service : &MacDataService::sharedInstance()),
      m_timers(timers ? timers : &TimerFactory::sharedInstance()),
      m_center(center ? center : &NotificationCenter::sharedInstance()),
      m_context(std::make_unique<QObject>())
{
}

QVServerInitProcessor::~QVServerInitProcessor() = default;

QString QVServerInitProcessor::requestText()
{
    return QStringLiteral("id=1&instance=%1&zipversion=3&codelist=1A0001&market=USHI&datatype=5,55")
        .arg(QuoteInstanceIds::ServerInit);
}

void QVServerInitProcessor::startObserveServerInitPushEvent()
{
    m_service->writeTextData(requestText(), WriteTimeoutSeconds, this, QuoteInstanceIds::ServerInit);
}

void QVServerInitProcessor::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* text = dynamic_cast<const PCTXTDataModel*>(model.get());
    if (!text || text->instanceId() != QuoteInstanceIds::ServerInit)
        return;
    NotificationCenter* center = m_center;
    m_timers->singleShot(std::chrono::milliseconds(ReloadDelayMs), m_context.get(),
                         [center] { center->post(QString::fromLatin1(ReloadNotification)); });
}
