#include "Middle_Layer/QVAuthProcessor.h"

#include "Deep_Layer/StuffLoginModel.h"
#include "Middle_Layer/QVPCAuthProcessor.h"
#include "Platform/NotificationCenter.h"

QVAuthProcessor::QVAuthProcessor(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::sharedInstance())
{
}

void QVAuthProcessor::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    if (dynamic_cast<const StuffLoginModel*>(model.get()))
        m_center->post(QString::fromLatin1(QVPCAuthProcessor::LoginNotification));
}
