#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

// Stand-in for the mobile client's login-reply processor until that client is built; it takes
// no reply yet.
class QVAuthProcessor : public ReceiveDispatchData
{
public:
    void receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>& model) override;
};
