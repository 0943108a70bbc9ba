#pragma once

#include "Deep_Layer/ReceiveDispatchData.h"

#include <memory>
#include <vector>

// Stand-in for the mobile-protocol client until it is built: it only keeps its login processors.
class DataService
{
public:
    static DataService& sharedInstance();

    void registerAuthProcessor(std::unique_ptr<ReceiveDispatchData> processor);
    int authProcessorCount() const { return int(m_authProcessors.size()); }

private:
    std::vector<std::unique_ptr<ReceiveDispatchData>> m_authProcessors;
};
