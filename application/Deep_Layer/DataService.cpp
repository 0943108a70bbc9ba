// Stand-in for the mobile-protocol client until it is built.
#include "Deep_Layer/DataService.h"

DataService& DataService::sharedInstance()
{
    static auto* service = new DataService;
    return *service;
}

void DataService::registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor)
{
    if (processor)
        m_authProcessors.push_back(std::move(processor));
}
