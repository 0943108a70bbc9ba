#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

class NotificationCenter;

// The login-reply processor of the mobile client: announces a mobile login reply as "qvlogin"
// with no object; other models are ignored.
class QVAuthProcessor : public ReceiveDispatchData
{
public:
    // Posts on the shared centre unless given another.
    explicit QVAuthProcessor(NotificationCenter* center = nullptr);

    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;

private:
    NotificationCenter* m_center;
};
