#include "Middle_Layer/QVPCAuthProcessor.h"

#include "Deep_Layer/PCAuthDataModel.h"
#include "Platform/NotificationCenter.h"

QVPCAuthProcessor::QVPCAuthProcessor(NotificationCenter* center)
    : m_center(center ? center : &NotificationCenter::sharedInstance())
{
}

void QVPCAuthProcessor::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model)
{
    const auto* reply = dynamic_cast<const PCAuthDataModel*>(model.get());
    if (!reply || reply->type() != 'A' || reply->authInfo().isNull())
        return;
    m_center->post(QString::fromLatin1(LoginNotification), parseAuthInfo(reply->authInfo()));
}

QVariantMap QVPCAuthProcessor::parseAuthInfo(const QString& authInfo)
{
    QVariantMap values;
    for (const QString& line : authInfo.split(QStringLiteral("\r\n"))) {
        const QStringList parts = line.split(QLatin1Char('='));
        if (parts.size() == 2)
            values.insert(parts[0], parts[1]);
    }
    return values;
}
