// Stand-in for the mobile client's login-reply processor until that client is built.
#include "Middle_Layer/QVAuthProcessor.h"

void QVAuthProcessor::receiveStuffData(const std::shared_ptr<const QVPCBaseDataModel>&) {}
